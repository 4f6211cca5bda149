'use strict';
// Accounts: "newclient" registers a Client; "clientwelcome" and
// "guardwelcome" send the welcome e-mail once per account.
const params = require('../lib/params');
const { forbidden, invalid } = require('../lib/failure');
const { emailOf, isClient } = require('../lib/caller');
const records = require('../lib/records');
const mails = require('../lib/mails');

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const WELCOME_WINDOW_MS = 60 * 60 * 1000; // unsigned welcome only this soon after sign-up

// The failures the app tells apart, as bare numbers in `error`.
const ALREADY_REGISTERED = 202;
const EMAIL_MISSING = 200;
const EMAIL_INVALID = 125;

Parse.Cloud.define('newclient', async (request) => {
  const p = request.params;
  const username = typeof p.username === 'string' ? p.username.trim().toLowerCase() : '';
  if (!username) throw EMAIL_MISSING;
  if (!EMAIL.test(username) || username.length > 254) throw EMAIL_INVALID;
  const fields = {
    username,
    email: username,
    password: params.text(p, 'password', { nonEmpty: true, maxLength: 200 }),
    firstName: params.text(p, 'firstName', { optional: true, maxLength: 100 }).trim(),
    lastName: params.text(p, 'lastName', { optional: true, maxLength: 100 }).trim(),
    mobile: params.text(p, 'mobile', { optional: true, maxLength: 40 }).trim(),
    UserType: 'Client',
    stripecustomer: 'none',
    stripecard: 'none',
  };
  const user = new Parse.User();
  try {
    await user.signUp(fields);
  } catch (error) {
    if (error.code === Parse.Error.USERNAME_TAKEN || error.code === Parse.Error.EMAIL_TAKEN) throw ALREADY_REGISTERED;
    if (error.code === Parse.Error.INVALID_EMAIL_ADDRESS) throw EMAIL_INVALID;
    if (error.code === Parse.Error.USERNAME_MISSING || error.code === Parse.Error.EMAIL_MISSING) throw EMAIL_MISSING;
    throw error;
  }
  return { objectId: user.id };
});

// The account a welcome e-mail is for: the caller's own, or, before the
// first sign-in, an account of that kind made within the last hour.
async function welcomeTarget(request, wantClient) {
  const email = params.text(request.params, 'email', { nonEmpty: true, maxLength: 254 }).trim().toLowerCase();
  let user = request.user;
  if (user) {
    if (emailOf(user) !== email) throw forbidden('email must be the signed-in user\'s address');
    user = await records.loadUser(user.id);
  } else {
    user = await new Parse.Query(Parse.User).equalTo('email', email).first(records.master)
      || await new Parse.Query(Parse.User).equalTo('username', email).first(records.master);
    if (!user || Date.now() - user.createdAt.getTime() > WELCOME_WINDOW_MS) {
      throw forbidden('Sign in first.');
    }
  }
  if (isClient(user) !== wantClient) throw invalid(`This is not a ${wantClient ? 'Client' : 'Guard'} account.`);
  return { user, email };
}

async function welcome(request, wantClient, send) {
  const { user, email } = await welcomeTarget(request, wantClient);
  if (user.get('welcomedAt')) return 'already sent';
  user.set('welcomedAt', new Date());
  await user.save(null, records.master);
  await send(email, user.get('firstName'));
  return 'sent';
}

Parse.Cloud.define('clientwelcome', (request) => welcome(request, true, mails.clientWelcome));
Parse.Cloud.define('guardwelcome', (request) => welcome(request, false, mails.guardWelcome));

'use strict';
// Accounts: "newclient" registers a Client; "clientwelcome" and
// "guardwelcome" send the signed-in account its welcome e-mail, once;
// "resendverification" its address's verification link again.
const params = require('../lib/params');
const { forbidden, invalid } = require('../lib/failure');
const { emailOf, isClient, requireUser } = require('../lib/caller');
const records = require('../lib/records');
const { sendWelcome } = require('../lib/welcome');
const { spend } = require('../lib/limits');
const { NAME_LENGTH } = require('../lib/names');
const { spendSignUp } = require('../lib/signUpLimits');

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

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
    password: params.text(p, 'password', { nonEmpty: true, maxLength: 1024, kind: 'secret' }),
    firstName: params.text(p, 'firstName', { optional: true, maxLength: NAME_LENGTH }).trim(),
    lastName: params.text(p, 'lastName', { optional: true, maxLength: NAME_LENGTH }).trim(),
    mobile: params.text(p, 'mobile', { optional: true, maxLength: 40 }).trim(),
    UserType: 'Client',
    stripecustomer: 'none',
    stripecard: 'none',
  };
  await spendSignUp(request);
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

// A welcome e-mail goes to the signed-in account only, and once ever; to
// an address not yet confirmed it goes once it is ("held").
async function welcome(request, wantClient) {
  const caller = requireUser(request);
  const email = params.text(request.params, 'email', { nonEmpty: true, maxLength: 254 }).trim().toLowerCase();
  if (emailOf(caller) !== email) throw forbidden('email must be the signed-in user\'s address');
  if (isClient(caller) !== wantClient) throw invalid(`This is not a ${wantClient ? 'Client' : 'Guard'} account.`);
  return sendWelcome(caller.id);
}

Parse.Cloud.define('clientwelcome', (request) => welcome(request, true));
Parse.Cloud.define('guardwelcome', (request) => welcome(request, false));

// The signed-in account's verification link again, while its address is
// not confirmed: "sent" (the same link while it lasts), or "confirmed".
Parse.Cloud.define('resendverification', async (request) => {
  const caller = requireUser(request);
  const user = await records.loadUser(caller.id);
  if (user.get('emailVerified') === true) return 'confirmed';
  await spend('verificationMail', caller.id);
  await Parse.User.requestEmailVerification(emailOf(user));
  return 'sent';
});

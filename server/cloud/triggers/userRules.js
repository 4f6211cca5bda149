'use strict';
// What a user may write on its own _User record. The service's own figures
// (approval, ratings), the card fields and the card processor's ids are
// written by cloud code with the master key only; a Guard's change of
// answers, credentials or home address withdraws the approval. Every field
// has a type and a size; the sign-in name and the e-mail address never
// change after sign-up, and a record links only files its user uploaded.
// A new account has an e-mail address, which is its sign-in name and is
// none of the service's own.
const { forbidden, invalid } = require('../lib/failure');
const runtime = require('../../lib/runtime');
const { TEXT_ANSWER_STORES } = require('../../seed/questions');
const { giveFilesUrls } = require('../lib/files');
const { uploaderOf } = require('../lib/storedFiles');
const { controlsIn } = require('../lib/params');
const { NAME_LENGTH } = require('../lib/names');
const { spendSignUp } = require('../lib/signUpLimits');
const { serviceAddress } = require('../lib/serviceAddresses');
const { welcomeOnConfirmation } = require('../lib/welcome');

const SERVER_ONLY = ['welcomedAt', 'welcomeHeldAt', 'stripename', 'last4', 'cardmonth', 'cardyear', 'cardzip'];
const FIGURES = ['guardRating', 'totalstars', 'totalratings']; // 0 at sign-up, then the service's
const PROCESSOR_IDS = ['stripecustomer', 'stripecard'];         // "none" at sign-up, then the service's
const SIGN_UP_FALSE = ['answeredQuestions', 'uploadedPics'];    // false at sign-up, then the app's
const ADDRESS = ['streetDetail', 'street', 'city', 'cityDetail', 'region', 'regionDetail', 'country', 'postalCode'];
const CREDENTIALS = ['GuardCard', 'Driver', 'CPRCard', 'Shield', 'GunLicense'];
const FILES = ['userPhoto', ...CREDENTIALS];
const ANSWERS = [...TEXT_ANSWER_STORES, 'Language', 'jobType', 'medstext', ...CREDENTIALS, 'location', ...ADDRESS];
const USER_TYPES = ['Client', 'Guard'];
const USER_TYPE_MISSING = 'A new account must say whether it is a Client or a Guard (UserType).';

const bytes = (value) => Buffer.byteLength(value, 'utf8');
const text = (max) => (value) => typeof value === 'string' && bytes(value) <= max;
const isFile = (value) => value instanceof Parse.File && Boolean(value.name());

// The type and size of every field a user may write; any other is refused.
const FIELD_RULES = {
  username: text(254),
  email: text(254),
  password: text(1024),
  firstName: text(NAME_LENGTH),
  lastName: text(NAME_LENGTH),
  mobile: text(40),
  UserType: (value) => USER_TYPES.includes(value),
  Approved: (value) => typeof value === 'boolean',
  answeredQuestions: (value) => typeof value === 'boolean',
  uploadedPics: (value) => typeof value === 'boolean',
  guardRating: (value) => typeof value === 'number',
  totalstars: (value) => typeof value === 'number',
  totalratings: (value) => typeof value === 'number',
  stripecustomer: text(100),
  stripecard: text(100),
  Language: (value) => Array.isArray(value) && value.length <= 20 && value.every(text(100)),
  jobType: (value) => [1, 2, 3].includes(value),
  medstext: text(2000),
  location: (value) => value instanceof Parse.GeoPoint,
  ...Object.fromEntries(TEXT_ANSWER_STORES.map((store) => [store, text(200)])),
  ...Object.fromEntries(ADDRESS.map((name) => [name, text(200)])),
  ...Object.fromEntries(FILES.map((name) => [name, isFile])),
  ACL: () => true,
};

// The texts that are not one line: the password (only NUL is refused) and
// the notes of the questionnaire (tabs and line breaks allowed).
const TEXT_KINDS = { password: 'secret', medstext: 'lines' };

function same(a, b) {
  const plain = (v) => (v && typeof v.toJSON === 'function' ? v.toJSON() : v);
  return JSON.stringify(plain(a)) === JSON.stringify(plain(b));
}

const EMAIL_MISSING = 'A new account needs its e-mail address.';
const NAME_NOT_EMAIL = 'The sign-in name of a new account is its e-mail address.';
const SERVICE_ADDRESS = 'This address belongs to the service and cannot be registered.';

// Parse's own write when an address's verification link is opened: no
// session, only the verification fields. (Parse refuses emailVerified from
// anyone else after this trigger.)
const VERIFICATION_FIELDS = ['emailVerified', '_email_verify_token', '_email_verify_token_expires_at'];
function byVerificationLink(request) {
  return Boolean(request.original) && !request.user
    && request.object.dirtyKeys().every((field) => VERIFICATION_FIELDS.includes(field));
}

Parse.Cloud.beforeSave(Parse.User, async (request) => {
  giveFilesUrls(request.object);
  if (request.master || byVerificationLink(request)) return;
  const user = request.object;
  const original = request.original;
  const creating = !original;
  // (A record being created counts every field as dirty: look at values.)
  const changed = (field) => (creating
    ? user.get(field) !== undefined
    : user.dirty(field) && !same(user.get(field), original.get(field)));

  for (const field of SERVER_ONLY) {
    if (changed(field)) throw forbidden(`${field} is set by the service only`);
  }
  for (const field of FIGURES) {
    if (changed(field) && !(creating && user.get(field) === 0)) throw forbidden(`${field} is set by the service only`);
  }
  if (changed('Approved') && user.get('Approved') !== false) {
    throw forbidden('Approved is set by the service only');
  }
  for (const field of PROCESSOR_IDS) {
    if (changed(field) && !(creating && user.get(field) === 'none')) {
      throw forbidden(`${field} is set by the card processor only`);
    }
  }
  if (creating) {
    // The kind decides what the account sees and is offered: never guessed.
    if (!USER_TYPES.includes(user.get('UserType'))) throw invalid(USER_TYPE_MISSING);
    const email = user.get('email');
    if (typeof email !== 'string' || !email.trim()) throw new Parse.Error(Parse.Error.EMAIL_MISSING, EMAIL_MISSING);
    if (String(user.get('username') || '').trim().toLowerCase() !== email.trim().toLowerCase()) {
      throw invalid(NAME_NOT_EMAIL);
    }
    if (serviceAddress(email, runtime.settings)) throw forbidden(SERVICE_ADDRESS);
    for (const field of SIGN_UP_FALSE) {
      if (changed(field) && user.get(field) !== false) throw forbidden(`${field} is false at sign-up`);
    }
  } else {
    if (changed('UserType')) throw forbidden('UserType cannot be changed');
    if (changed('email') || changed('username')) {
      throw forbidden('The e-mail address of an account cannot be changed.');
    }
  }
  for (const field of user.dirtyKeys()) {
    const value = user.get(field);
    if (value === undefined || (value === null && !creating)) continue;
    const rule = FIELD_RULES[field];
    if (!rule) throw invalid(`${field} is not a field of an account`);
    const texts = Array.isArray(value) ? value : [value];
    if (texts.some((t) => typeof t === 'string' && controlsIn(t, TEXT_KINDS[field] || 'line'))) {
      throw invalid(`${field} must not hold control characters`);
    }
    if (!rule(value)) throw invalid(`${field} has the wrong type or is too long`);
  }
  for (const field of FILES) {
    if (!changed(field) || !user.get(field)) continue;
    const uploader = await uploaderOf(user.get(field).name());
    if (!uploader || uploader !== request.user?.id) throw forbidden(`${field} must be a file you uploaded`);
  }

  // A sign-up over REST is counted against its caller; one made by a cloud
  // function ("newclient", which has no address here) was counted there.
  if (creating && request.ip) await spendSignUp(request);

  const isGuard = user.get('UserType') !== 'Client';
  if (creating) {
    const defaults = isGuard
      ? { Approved: false, answeredQuestions: false, uploadedPics: false, guardRating: 0, totalstars: 0, totalratings: 0 }
      : { stripecustomer: 'none', stripecard: 'none' };
    for (const [field, value] of Object.entries(defaults)) {
      if (user.get(field) === undefined) user.set(field, value);
    }
  } else if (isGuard && original.get('Approved') === true && ANSWERS.some(changed)) {
    user.set('Approved', false);
  }
});

// The address just confirmed (by Parse's verification link): the welcome
// the app asked for while it was not goes now.
Parse.Cloud.afterSave(Parse.User, async (request) => {
  if (request.object.get('emailVerified') === true && request.original && request.original.get('emailVerified') !== true) {
    await welcomeOnConfirmation(request.object.id);
  }
});

module.exports = { CREDENTIALS, FILES };

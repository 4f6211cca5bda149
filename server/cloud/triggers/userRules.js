'use strict';
// What a user may write on its own _User record. The service's own figures
// (approval, ratings) and the card processor's ids are written by cloud
// code with the master key only; a Guard's change of answers or
// credentials withdraws the approval.
const { forbidden } = require('../lib/failure');
const { TEXT_ANSWER_STORES } = require('../../seed/questions');
const { giveFilesUrls } = require('../lib/files');

const SERVER_ONLY = ['welcomedAt'];
const FIGURES = ['guardRating', 'totalstars', 'totalratings']; // 0 at sign-up, then the service's
const PROCESSOR_IDS = ['stripecustomer', 'stripecard'];         // "none" at sign-up, then the service's
const ANSWERS = [...TEXT_ANSWER_STORES, 'Language', 'jobType', 'medstext',
  'GuardCard', 'Driver', 'CPRCard', 'Shield', 'GunLicense'];

function same(a, b) {
  const plain = (v) => (v && typeof v.toJSON === 'function' ? v.toJSON() : v);
  return JSON.stringify(plain(a)) === JSON.stringify(plain(b));
}

// A document field may only name a file that this user uploaded itself.
const FILE_FIELDS = ['userPhoto', 'GuardCard', 'Driver', 'CPRCard', 'Shield', 'GunLicense'];

async function checkOwnFiles(user, changed) {
  for (const field of FILE_FIELDS) {
    const file = user.get(field);
    if (!changed(field) || !file || typeof file.name !== 'function') continue;
    const upload = await new Parse.Query('UploadedFile').equalTo('name', file.name())
      .equalTo('owner', Parse.User.createWithoutData(user.id)).first({ useMasterKey: true });
    if (!upload) throw forbidden(`${field} must be a file you uploaded`);
  }
}

Parse.Cloud.beforeSave(Parse.User, async (request) => {
  giveFilesUrls(request.object);
  if (request.master) return;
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
  if (!creating && changed('UserType')) throw forbidden('UserType cannot be changed');
  if (!creating) await checkOwnFiles(user, changed);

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

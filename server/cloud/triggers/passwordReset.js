'use strict';
// Password reset mails: a few an hour per account, so the service cannot be
// used to flood a mailbox, and none to an address not yet confirmed (its
// verification link comes first).
const { spend } = require('../lib/limits');

const NOT_CONFIRMED = 'Please confirm your e-mail address first, with the link we sent to it.';

Parse.Cloud.beforePasswordResetRequest(async (request) => {
  if (request.object.get('emailVerified') !== true) {
    throw new Parse.Error(Parse.Error.EMAIL_NOT_FOUND, NOT_CONFIRMED);
  }
  await spend('passwordReset', request.object.id);
});

'use strict';
// Password reset mails: a few an hour per account, so the service cannot be
// used to flood a mailbox.
const { spend } = require('../lib/limits');

Parse.Cloud.beforePasswordResetRequest(async (request) => {
  await spend('passwordReset', request.object.id);
});

'use strict';
// A device installation may be linked only to the user signed in on it, so
// nobody can have another user's notifications relayed to a device.
const { forbidden } = require('../lib/failure');
const { giveFilesUrls } = require('../lib/files');

Parse.Cloud.beforeSave(Parse.Installation, (request) => {
  giveFilesUrls(request.object);
  if (request.master) return;
  const installation = request.object;
  if (!installation.dirty('user')) return;
  const next = installation.get('user');
  const previous = request.original?.get('user');
  const me = request.user?.id;
  if (next && next.id !== me) throw forbidden('An installation can only be linked to the signed-in user.');
  if (!next && previous && previous.id !== me) throw forbidden('Only its user can unlink an installation.');
});

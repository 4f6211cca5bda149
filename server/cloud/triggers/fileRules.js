'use strict';
// Who may download a file that a user uploaded. Every upload is recorded
// with its uploader; such a file is then served only to the uploader and
// to the administration (master key). A guard's profile picture is the one
// exception: while it is the guard's `userPhoto`, any signed-in user may see
// it (Clients rate the guards of their events by picture). Files that no
// user uploaded (the seeded promotion pictures) stay public.
const { forbidden } = require('../lib/failure');
const records = require('../lib/records');

const UploadedFile = Parse.Object.extend('UploadedFile');

function findUpload(name) {
  return new Parse.Query(UploadedFile).equalTo('name', name).include('owner').first(records.master);
}

Parse.Cloud.afterSave(Parse.File, async (request) => {
  if (!request.user) return;
  const upload = new UploadedFile();
  upload.set({ name: request.file.name(), owner: request.user });
  await upload.save(null, records.master);
});

Parse.Cloud.beforeFind(Parse.File, async (request) => {
  if (request.master) return;
  const name = request.file.name();
  const upload = await findUpload(name);
  if (!upload) return;
  const owner = upload.get('owner');
  const user = request.user;
  if (user && owner && user.id === owner.id) return;
  const photo = owner && owner.get('userPhoto');
  if (user && photo && typeof photo.name === 'function' && photo.name() === name) return;
  throw forbidden('This file is private.');
});

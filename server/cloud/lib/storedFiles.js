'use strict';
// Who uploaded each file: kept in the master-only class StoredFile, so that
// a record links only its own user's uploads and private documents are
// served to their owner only.
const StoredFile = Parse.Object.extend('StoredFile');
const master = { useMasterKey: true };

async function recordUpload(name, userId) {
  const record = new StoredFile();
  record.set({ name, uploader: Parse.User.createWithoutData(userId) });
  record.setACL(new Parse.ACL());
  await record.save(null, master);
}

// The objectId of the user who uploaded the file, or null.
async function uploaderOf(name) {
  if (typeof name !== 'string' || !name) return null;
  const record = await new Parse.Query(StoredFile).equalTo('name', name).first(master);
  return record?.get('uploader')?.id ?? null;
}

module.exports = { StoredFile, recordUpload, uploaderOf };

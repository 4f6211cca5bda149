'use strict';
// Device installations. One linked to a user belongs to that user: only
// that user's session reads, changes or removes it (its ACL), so nobody can
// have another user's notifications relayed to a device of their own. An
// installation may be created before sign-in without a user; the first
// signed-in user to link it owns it from then on. A device token already
// held by another user's installation can be claimed only by that device
// itself (the same installationId); everyone else is refused, and the other
// installation stays as it was.
const { forbidden, invalid } = require('../lib/failure');
const { giveFilesUrls } = require('../lib/files');
const { fieldRefusal } = require('../lib/installationFields');

// Linked: its user only. Unlinked: nobody reads it, and writing is left to
// the rules below (only linking it); its objectId is known to its device only.
function ownerAcl(userId) {
  const acl = new Parse.ACL();
  if (userId) {
    acl.setReadAccess(userId, true);
    acl.setWriteAccess(userId, true);
  } else {
    acl.setPublicWriteAccess(true);
  }
  return acl;
}

function same(a, b) {
  const plain = (v) => (v && typeof v.toJSON === 'function' ? v.toJSON() : v);
  return JSON.stringify(plain(a)) === JSON.stringify(plain(b));
}

async function tokenHolders(deviceToken, exceptId) {
  const query = new Parse.Query(Parse.Installation).equalTo('deviceToken', deviceToken).limit(100);
  if (exceptId) query.notEqualTo('objectId', exceptId);
  return query.find({ useMasterKey: true });
}

Parse.Cloud.beforeSave(Parse.Installation, async (request) => {
  giveFilesUrls(request.object);
  if (request.master) return;
  const installation = request.object;
  // A registration that Parse Server merged into an existing record comes
  // with an empty original: the stored record is what the rules judge.
  const original = request.original
    ? await new Parse.Query(Parse.Installation).get(request.original.id, { useMasterKey: true })
    : undefined;
  const me = request.user?.id;

  const refusal = fieldRefusal(Object.fromEntries(installation.dirtyKeys().map((field) => [field, installation.get(field)])));
  if (refusal) throw invalid(refusal);

  const changedKeys = installation.dirtyKeys()
    .filter((key) => !original || !same(installation.get(key), original.get(key)));
  const owner = original?.get('user')?.id;
  // Another user's installation: the same device (installationId) may take
  // it over for the user now signed in on it; nobody else touches it.
  const sameDevice = Boolean(original && request.installationId
    && original.get('installationId') === String(request.installationId).toLowerCase());
  if (owner && owner !== me && !sameDevice) throw forbidden('This installation belongs to another user.');
  if (original && !owner) {
    // Before it is linked, the only change is linking it to the caller.
    const others = changedKeys.filter((key) => !['user', 'ACL', 'badge'].includes(key));
    if (others.length && !sameDevice) throw forbidden('Only linking to the signed-in user may change this installation.');
  }

  const next = installation.dirty('user') ? installation.get('user') : original?.get('user');
  if (installation.dirty('user')) {
    if (next && next.id !== me) throw forbidden('An installation can only be linked to the signed-in user.');
    if (!next && owner && owner !== me) throw forbidden('Only its user can unlink an installation.');
  }

  const token = installation.get('deviceToken');
  if (token && (!original || changedKeys.includes('deviceToken'))) {
    for (const holder of await tokenHolders(token, original?.id)) {
      const holderUser = holder.get('user')?.id;
      const holderDevice = request.installationId
        && holder.get('installationId') === String(request.installationId).toLowerCase();
      if (holderUser && holderUser !== me && !holderDevice) {
        throw forbidden('This device token belongs to another user\'s installation.');
      }
    }
  }
  // The owner alone may see and change it; unlinked, only the service.
  installation.setACL(ownerAcl(next?.id));
});


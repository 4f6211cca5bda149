'use strict';
// A device hands its installation on to the next user signed in on it.
//
// An installation linked to a user is readable and writable by that user's
// session only, and Parse Server checks that before any trigger runs. So
// when a signed-in user registers a device (POST /installations) that
// already has an installation of another user, and the request proves it
// comes from that very device (its X-Parse-Installation-Id names the
// record's installationId), the record is opened to the new user first;
// Parse Server then updates it as its own rules say. Anything short of
// that proof leaves the record as it is, and the installation rules refuse.
const express = require('express');

function installationHandOver(Parse) {
  const router = express.Router();
  router.post('/installations', express.json({ limit: '16kb' }), async (req, res, next) => {
    try {
      const token = req.get('X-Parse-Session-Token');
      const device = String(req.get('X-Parse-Installation-Id') || '').toLowerCase();
      const claimed = String((req.body && req.body.installationId) || '').toLowerCase();
      if (!token || !device || device !== claimed) return next();
      const session = await new Parse.Query('_Session').equalTo('sessionToken', token).include('user')
        .first({ useMasterKey: true });
      const user = session && session.get('user');
      if (!user || (session.get('expiresAt') && session.get('expiresAt') < new Date())) return next();
      const record = await new Parse.Query(Parse.Installation).equalTo('installationId', device)
        .first({ useMasterKey: true });
      const owner = record && record.get('user');
      if (!record || !owner || owner.id === user.id) return next();
      const acl = new Parse.ACL();
      acl.setReadAccess(user.id, true);
      acl.setWriteAccess(user.id, true);
      record.setACL(acl);
      await record.save(null, { useMasterKey: true });
      return next();
    } catch (error) {
      return next(error);
    }
  });
  return router;
}

module.exports = { installationHandOver };

'use strict';
// A device hands its installation on to the next user signed in on it.
//
// An installation linked to a user is readable and writable by that user's
// session only, and Parse Server checks that before any trigger runs. So
// when a signed-in user registers a device (POST /installations) that
// already has an installation of another user, and the request proves it
// comes from that very device (its X-Parse-Installation-Id names the
// record's installationId), the record is opened to the new user first;
// Parse Server then updates it as its own rules say. A request whose fields
// the installation rules would refuse is refused here, before anything is
// opened, and should the rules refuse it all the same, the record gets its
// own ACL back before the refusal is answered. Anything short of the proof
// leaves the record as it is, and the installation rules refuse.
const express = require('express');
const { fieldRefusal } = require('../cloud/lib/installationFields');

const VALIDATION_ERROR = 142;

function installationHandOver(Parse) {
  const router = express.Router();
  router.post('/installations', express.json({ limit: '16kb' }), async (req, res, next) => {
    try {
      const token = req.get('X-Parse-Session-Token');
      const device = String(req.get('X-Parse-Installation-Id') || '').toLowerCase();
      const body = req.body && typeof req.body === 'object' && !Array.isArray(req.body) ? req.body : {};
      const claimed = String(body.installationId || '').toLowerCase();
      if (!token || !device || device !== claimed) return next();
      const session = await new Parse.Query('_Session').equalTo('sessionToken', token).include('user')
        .first({ useMasterKey: true });
      const user = session && session.get('user');
      if (!user || (session.get('expiresAt') && session.get('expiresAt') < new Date())) return next();
      const record = await new Parse.Query(Parse.Installation).equalTo('installationId', device)
        .first({ useMasterKey: true });
      const owner = record && record.get('user');
      if (!record || !owner || owner.id === user.id) return next();
      const refusal = fieldRefusal(body);
      if (refusal) return res.status(400).json({ code: VALIDATION_ERROR, error: refusal });

      const ownAcl = record.getACL();
      const acl = new Parse.ACL();
      acl.setReadAccess(user.id, true);
      acl.setWriteAccess(user.id, true);
      record.setACL(acl);
      await record.save(null, { useMasterKey: true });
      undoOnRefusal(res, () => {
        record.setACL(ownAcl);
        return record.save(null, { useMasterKey: true });
      });
      return next();
    } catch (error) {
      return next(error);
    }
  });
  return router;
}

// Runs undo before a refusal (status 400 and up) is answered.
function undoOnRefusal(res, undo) {
  const answer = res.json.bind(res);
  res.json = (payload) => {
    if (res.statusCode < 400) return answer(payload);
    undo().catch(() => {}).finally(() => answer(payload));
    return res;
  };
}

module.exports = { installationHandOver };

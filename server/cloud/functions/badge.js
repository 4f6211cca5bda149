'use strict';
// "resetbadge": the app's badge count goes back to 0 on the caller's devices.
const { requireSelfId } = require('../lib/caller');
const records = require('../lib/records');

Parse.Cloud.define('resetbadge', async (request) => {
  const user = requireSelfId(request, 'recipientId');
  const installations = await new Parse.Query(Parse.Installation)
    .equalTo('user', records.userRef(user.id))
    .notEqualTo('badge', 0)
    .limit(1000)
    .find(records.master);
  for (const installation of installations) installation.set('badge', 0);
  if (installations.length) await Parse.Object.saveAll(installations, records.master);
  return installations.length;
});

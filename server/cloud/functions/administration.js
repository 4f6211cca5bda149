'use strict';
// Administrator functions, callable with the master key only (scripts/admin.js).
const { forbidden, invalid, notFound } = require('../lib/failure');
const { completePastEventsNow } = require('../lib/completion');
const { notifyUsers } = require('../lib/notifications');
const records = require('../lib/records');

function requireMaster(request) {
  if (!request.master) throw forbidden('Administrators only.');
}

Parse.Cloud.define('adminApproveGuard', async (request) => {
  requireMaster(request);
  const email = String(request.params.email || '').trim().toLowerCase();
  if (!email) throw invalid('email is required');
  const guard = await new Parse.Query(Parse.User).equalTo('email', email).first(records.master)
    || await new Parse.Query(Parse.User).equalTo('username', email).first(records.master);
  if (!guard) throw notFound(`No account with e-mail ${email}.`);
  if (guard.get('UserType') === 'Client') throw invalid(`${email} is a Client, not a Guard.`);
  guard.set('Approved', true);
  await guard.save(null, records.master);
  await notifyUsers([guard.id], 'guardapprove');
  return { objectId: guard.id, email };
});

// Ends events: those whose end has passed, or with `ids` and `force`, the
// named pending events whatever their time.
Parse.Cloud.define('adminCompleteEvents', async (request) => {
  requireMaster(request);
  const { ids, force } = request.params;
  if (ids !== undefined && !(Array.isArray(ids) && ids.every((id) => typeof id === 'string'))) {
    throw invalid('ids must be a list of objectIds');
  }
  if (force && ids) {
    const events = await new Parse.Query(records.ClientEvent)
      .containedIn('objectId', ids).equalTo('status', 'Pending').limit(1000).find(records.master);
    for (const event of events) event.set({ status: 'Completed', completedAt: new Date() });
    if (events.length) await Parse.Object.saveAll(events, records.master);
    return events.map((event) => event.id);
  }
  return completePastEventsNow({ ids });
});

Parse.Cloud.job('completeEvents', async () => {
  const done = await completePastEventsNow();
  return `completed ${done.length} event(s)`;
});

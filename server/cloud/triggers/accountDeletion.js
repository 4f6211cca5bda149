'use strict';
// An account removed (DELETE /users/:id, by its user or the administration)
// leaves nobody waiting on it: a Guard is withdrawn from every job that has
// not started, each place offered again as when a guard gives one up, and a
// Client's pending events that have not started are cancelled, their guards
// told; the houses it typed into the address look-up are forgotten. Each
// step is the app's own (the guard's withdrawal through "acceptjob", the
// Client's cancellation) and may run again harmlessly, so a removal that
// fails half-way is refused and simply asked again.
const runtime = require('../../lib/runtime');
const booking = require('../lib/booking');
const records = require('../lib/records');
const { definedFunction } = require('../lib/guarded');
const sql = require('../lib/sql');
const { emailOf, isClient } = require('../lib/caller');
const { offerAgain } = require('../lib/attendance');
const { TABLE: SEARCHED_HOUSES } = require('../../lib/searchedHouses');

// The guard's accepted jobs of pending events that have not started.
async function comingJobs(guardId, now) {
  const rows = await sql.rows(`
    SELECT e."objectId", e."eventDate", e."eventSeconds", e."numGuards"
    FROM "JobOffer" o JOIN "ClientEvent" e ON e."objectId" = o."event"
    WHERE o."guard" = $1 AND o."answer" = 'Accepted' AND e."status" = 'Pending'`, [guardId]);
  return rows.filter((row) => booking.startMs(row) > now);
}

async function withdrawGuard(guard, now) {
  const acceptjob = definedFunction('acceptjob');
  for (const job of await comingJobs(guard.id, now)) {
    const params = {
      ownerId: records.userRef(guard.id).toPointer(),
      jobId: records.eventRef(job.objectId).toPointer(),
      status: 'Cancelled',
      numguards: Math.min(20, Math.max(1, Number(job.numGuards) || 1)),
    };
    await acceptjob({ params, user: guard, master: false, functionName: 'acceptjob' });
    await offerAgain(job.objectId);
  }
}

async function cancelClientEvents(client, now) {
  const { cancelEvent } = require('../functions/events');
  const events = await new Parse.Query(records.ClientEvent)
    .equalTo('client', records.userRef(client.id)).equalTo('status', 'Pending')
    .limit(1000).find(records.master);
  for (const { id } of events.filter((event) => booking.startMs(event) > now)) {
    await runtime.locks.withLock(`event:${id}`, async () => {
      const event = await records.loadEvent(id);
      if (event.get('status') === 'Pending') await cancelEvent(event, emailOf(client));
    });
  }
}

Parse.Cloud.beforeDelete(Parse.User, async (request) => {
  const user = await records.loadUser(request.object.id);
  const now = Date.now();
  if (isClient(user)) await cancelClientEvents(user, now);
  else await withdrawGuard(user, now);
  // What the user typed into the address look-up goes with it (its
  // uploads, linked by nothing now, go with the sweep's next round).
  await runtime.sql.query(`DELETE FROM ${SEARCHED_HOUSES} WHERE user_id = $1`, [user.id]);
});

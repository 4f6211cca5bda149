'use strict';
// An order the app left half way is finished by the backend. The app's own
// chain after "createEvent" is "getClosestGuards" (the offers) and
// "ordercreated" (the Client's mail); an app stopped in between (killed,
// out of battery, its Client giving up a RETRY) would leave a pending event
// no guard is ever offered. The background sweep of every server process
// (index.js) finishes each pending event created more than
// ORDER_FINISH_SECONDS ago whose offers or mail are missing, one process at
// a time. Each part is done under the event's lock and marked on the event
// (`offeredAt`, `orderMailedAt`) as the app's own calls mark it, so the
// sweep, a second process and the app's late calls each find it done and do
// it no second time.
const runtime = require('../../lib/runtime');
const { exclusiveWork } = require('./exclusiveWork');
const { offerRound } = require('./offering');
const records = require('./records');
const sql = require('./sql');
const mails = require('./mails');
const { redact } = require('../../lib/redact');

const BATCH = 100;   // events finished per round at most; the next round takes the rest

function graceMs() {
  const seconds = Number(runtime.settings.ORDER_FINISH_SECONDS);
  return (Number.isFinite(seconds) && seconds >= 0 ? seconds : 60) * 1000;
}

// The order's mail to its Client, once per event (under the event's lock):
// 'sent', or 'already sent'.
async function mailOrderOnce(event, email) {
  if (event.get('orderMailedAt')) return 'already sent';
  event.set('orderMailedAt', new Date());
  await event.save(null, records.master);
  if (email) await mails.order(email, event);
  return 'sent';
}

// Makes what is missing of one pending event's order: { offered, mailed }
// (each true when this call did it).
async function finishOrder(eventId) {
  return runtime.locks.withLock(`event:${eventId}`, async () => {
    const event = await records.loadEvent(eventId);
    const done = { offered: false, mailed: false };
    if (event.get('status') !== 'Pending') return done;
    if (!event.get('offeredAt')) {
      await offerRound(event);
      done.offered = true;
    }
    if (!event.get('orderMailedAt')) {
      const client = await records.loadUser(event.get('client').id);
      done.mailed = (await mailOrderOnce(event, client.get('email'))) === 'sent';
    }
    return done;
  });
}

// The pending events, created before `now` less the grace, not started yet,
// whose offers or mail are missing. Events of before the offers were marked
// count as offered when they have offers.
async function unfinishedOrders(now) {
  const rows = await sql.rows(`
    SELECT e."objectId" AS id FROM "ClientEvent" e
    WHERE e."status" = 'Pending' AND e."createdAt" <= $1 AND e."eventDate" > $2
      AND ((e."offeredAt" IS NULL AND NOT EXISTS (SELECT 1 FROM "JobOffer" o WHERE o."event" = e."objectId"))
           OR e."orderMailedAt" IS NULL)
    ORDER BY e."createdAt" LIMIT ${BATCH}`, [new Date(now - graceMs()), new Date(now)]);
  return rows.map((row) => row.id);
}

// One round: answers the ids of the events it finished.
async function finishAbandonedOrders({ now = Date.now() } = {}) {
  const finished = [];
  for (const id of await unfinishedOrders(now)) {
    try {
      const done = await finishOrder(id);
      if (done.offered || done.mailed) finished.push(id);
    } catch (error) {
      // One event's failure (a deleted Client, say) holds up no other.
      console.error(new Date().toISOString(), `finishing order ${id} failed:`, redact(error.message || error));
    }
  }
  return finished;
}

// The sweep's round (finishOrdersOnce) and the administrator's (finishOrdersNow).
const { once: finishOrdersOnce, now: finishOrdersNow } = exclusiveWork('order-finishing', finishAbandonedOrders);

module.exports = { mailOrderOnce, finishOrder, finishAbandonedOrders, finishOrdersOnce, finishOrdersNow };

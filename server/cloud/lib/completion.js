'use strict';
// Pending events whose end has passed become "Completed", and their card
// holds are settled for the hours worked (lib/charging.js).
const { exclusiveWork } = require('./exclusiveWork');
const booking = require('./booking');
const records = require('./records');
const { chargeCompletedEvents } = require('./charging');

const LONGEST_MS = 8 * booking.HOUR_MS;
const SHORTEST_MS = 3 * booking.HOUR_MS;

// Marks every ended pending event (or only those of `ids`) and answers their ids.
async function completePastEvents({ now = Date.now(), ids } = {}) {
  const done = [];
  for (;;) {
    const query = new Parse.Query(records.ClientEvent)
      .equalTo('status', 'Pending')
      .lessThanOrEqualTo('eventDate', new Date(now - SHORTEST_MS))
      .ascending('eventDate')
      .limit(500);
    if (ids) query.containedIn('objectId', ids);
    if (done.length) query.notContainedIn('objectId', done);
    const batch = await query.find(records.master);
    const ended = batch.filter((event) => booking.endMs(event) <= now);
    for (const event of ended) event.set({ status: 'Completed', completedAt: new Date(now) });
    if (ended.length) await Parse.Object.saveAll(ended, records.master);
    done.push(...ended.map((event) => event.id));
    // Past the longest event, whatever is left pending has ended too.
    const last = batch[batch.length - 1];
    if (batch.length < 500 || !last || booking.startMs(last) > now - LONGEST_MS) break;
  }
  // A settlement that fails here is tried again by the money round.
  if (done.length) await chargeCompletedEvents({ ids: done });
  return done;
}

// The sweep (completePastEventsOnce) and the administrator's run, which
// waits for a sweep under way (completePastEventsNow).
const { once: completePastEventsOnce, now: completePastEventsNow } = exclusiveWork('completion-sweep', completePastEvents);

module.exports = { completePastEvents, completePastEventsOnce, completePastEventsNow };

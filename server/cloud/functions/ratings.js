'use strict';
// After an event: "getGuards" lists the guards who held a place at it, and
// "sendratings" records the Client's rating of one of them, once per guard
// and event, into the guard's running figures. Once every such guard is
// rated the event becomes "CompletedWithRating", so that it leaves the
// Client's rating list on the next fetch too.
const runtime = require('../../lib/runtime');
const params = require('../lib/params');
const { forbidden } = require('../lib/failure');

// A repeated rating is refused with a code of its own, so that an app
// whose first answer was lost can tell that the rating is already held.
function alreadyRated() {
  return new Parse.Error(Parse.Error.DUPLICATE_VALUE, 'This guard has already been rated for this event.');
}

async function markRatedWhenAllAre(event) {
  const guardIds = await records.acceptedGuardIds(event.id);
  const rated = await new Parse.Query(records.Rating)
    .equalTo('event', records.eventRef(event.id))
    .containedIn('guard', guardIds.map((id) => records.userRef(id)))
    .count(records.master);
  if (rated < guardIds.length) return;
  event.set('status', 'CompletedWithRating');
  await event.save(null, records.master);
}
const { requireClient } = require('../lib/caller');
const records = require('../lib/records');

Parse.Cloud.define('getGuards', async (request) => {
  const client = requireClient(request);
  const id = params.pointerId(request.params, 'jobId', 'ClientEvent');
  await records.loadOwnEvent(client.id, id);
  const guardIds = await records.acceptedGuardIds(id);
  if (!guardIds.length) return [];
  const guards = await new Parse.Query(Parse.User)
    .containedIn('objectId', guardIds)
    .select('userPhoto', 'firstName', 'guardRating')
    .limit(1000)
    .find(records.master);
  // A guard keeps its place in the list (and its row on the app) from one
  // visit to the next.
  const order = new Map(guardIds.map((id, i) => [id, i]));
  return guards.sort((a, b) => order.get(a.id) - order.get(b.id));
});

Parse.Cloud.define('sendratings', async (request) => {
  const client = requireClient(request);
  const p = request.params;
  const eventId = params.pointerId(p, 'jobId', 'ClientEvent');
  const guardId = params.pointerId(p, 'guard', '_User');
  const stars = params.integer(p, 'rating', 1, 5);

  const event = await records.loadOwnEvent(client.id, eventId);
  // A fully rated event still answers a repeated rating as already held.
  if (!['Completed', 'CompletedWithRating'].includes(event.get('status'))) {
    throw forbidden('Only a completed event can be rated.');
  }
  const offer = await records.offerOf(eventId, guardId);
  if (!offer || offer.get('answer') !== 'Accepted') throw forbidden('This guard did not work at this event.');

  // The guard's lock covers both the once-only check and the figures.
  return runtime.locks.withLock(`guard:${guardId}`, async () => {
    const already = await new Parse.Query(records.Rating)
      .equalTo('event', records.eventRef(eventId))
      .equalTo('guard', records.userRef(guardId))
      .first(records.master);
    if (already) throw alreadyRated();
    const rating = new records.Rating();
    rating.set({ event: records.eventRef(eventId), guard: records.userRef(guardId), client, stars });
    rating.setACL(new Parse.ACL());
    await rating.save(null, records.master);

    const guard = await records.loadUser(guardId);
    const totalstars = (guard.get('totalstars') || 0) + stars;
    const totalratings = (guard.get('totalratings') || 0) + 1;
    guard.set({ totalstars, totalratings, guardRating: Math.round((totalstars / totalratings) * 100) / 100 });
    await guard.save(null, records.master);
    return { guardRating: guard.get('guardRating'), totalratings };
  }).then(async (answer) => {
    await runtime.locks.withLock(`event:${eventId}`, () => markRatedWhenAllAre(event));
    return answer;
  });
});

'use strict';
// After an event: "getGuards" lists the guards who held a place at it, and
// "sendratings" records the Client's rating of one of them, once per guard
// and event, into the guard's running figures.
const runtime = require('../../lib/runtime');
const params = require('../lib/params');
const { forbidden } = require('../lib/failure');
const { requireClient } = require('../lib/caller');
const records = require('../lib/records');

Parse.Cloud.define('getGuards', async (request) => {
  const client = requireClient(request);
  const id = params.pointerId(request.params, 'jobId', 'ClientEvent');
  await records.loadOwnEvent(client.id, id);
  const guardIds = await records.acceptedGuardIds(id);
  if (!guardIds.length) return [];
  return new Parse.Query(Parse.User)
    .containedIn('objectId', guardIds)
    .select('userPhoto', 'firstName', 'guardRating')
    .limit(1000)
    .find(records.master);
});

Parse.Cloud.define('sendratings', async (request) => {
  const client = requireClient(request);
  const p = request.params;
  const eventId = params.pointerId(p, 'jobId', 'ClientEvent');
  const guardId = params.pointerId(p, 'guard', '_User');
  const stars = params.integer(p, 'rating', 1, 5);

  const event = await records.loadOwnEvent(client.id, eventId);
  if (event.get('status') !== 'Completed') throw forbidden('Only a completed event can be rated.');
  const offer = await records.offerOf(eventId, guardId);
  if (!offer || offer.get('answer') !== 'Accepted') throw forbidden('This guard did not work at this event.');

  // The guard's lock covers both the once-only check and the figures.
  return runtime.locks.withLock(`guard:${guardId}`, async () => {
    const already = await new Parse.Query(records.Rating)
      .equalTo('event', records.eventRef(eventId))
      .equalTo('guard', records.userRef(guardId))
      .first(records.master);
    if (already) throw forbidden('This guard has already been rated for this event.');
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
  });
});

'use strict';
// "getClosestGuards": offers a new event to the approved guards of its kind
// who live within 25 miles of it and meet its CPR, language and gender
// wishes, and notifies them ("newjob"). Offering twice adds only guards who
// had no offer yet.
const runtime = require('../../lib/runtime');
const params = require('../lib/params');
const { forbidden, invalid } = require('../lib/failure');
const { requireClient } = require('../lib/caller');
const { OFFER_RADIUS_MILES } = require('../lib/booking');
const records = require('../lib/records');
const { notifyUsers } = require('../lib/notifications');
const { spend } = require('../lib/limits');

async function matchingGuards(event) {
  const query = new Parse.Query(Parse.User)
    .notEqualTo('UserType', 'Client')
    .equalTo('Approved', true)
    .equalTo('jobType', event.get('guardType'))
    .withinMiles('location', event.get('location'), OFFER_RADIUS_MILES, false)
    .containsAll('Language', event.get('language') || [])
    .select('location')
    .limit(1000);
  if (event.get('CPR') === 'Yes') query.equalTo('CPR', 'Yes');
  const gender = event.get('gender');
  if (gender === 'Male' || gender === 'Female') query.equalTo('Gender', gender);
  return query.find(records.master);
}

Parse.Cloud.define('getClosestGuards', async (request) => {
  await spend('offerRound', requireClient(request).id);
  const client = requireClient(request);
  const p = request.params;
  const id = params.pointerId(p, 'eventid', 'ClientEvent');
  params.geoPoint(p, 'eventLocation');
  params.oneOf(p, 'eventCPR', ['Yes', '']);
  params.integer(p, 'eventJobType', 1, 3);
  params.textList(p, 'eventLang');
  params.oneOf(p, 'eventGender', ['Male', 'Female', 'either'], { optional: true });

  // The stored event decides; the parameters repeat it.
  return runtime.locks.withLock(`event:${id}`, async () => {
    const event = await records.loadOwnEvent(client.id, id);
    if (event.get('status') !== 'Pending') throw forbidden('Only a pending event is offered to guards.');
    if (p.eventJobType !== event.get('guardType')) throw invalid('eventJobType is not the event\'s kind of agent');

    const [guards, existing] = await Promise.all([matchingGuards(event), records.offersOfEvent(id)]);
    const offered = new Set(existing.map((offer) => offer.get('guard').id));
    const fresh = guards.filter((guard) => !offered.has(guard.id));
    const offers = fresh.map((guard) => {
      const offer = new records.JobOffer();
      offer.set({
        event: records.eventRef(id),
        guard: records.userRef(guard.id),
        answer: 'Pending',
        distanceMiles: Math.round(guard.get('location').milesTo(event.get('location')) * 10) / 10,
      });
      offer.setACL(new Parse.ACL());
      return offer;
    });
    if (offers.length) await Parse.Object.saveAll(offers, records.master);
    await notifyUsers(fresh.map((guard) => guard.id), 'newjob');
    return { offered: offers.length, total: offered.size + offers.length };
  });
});

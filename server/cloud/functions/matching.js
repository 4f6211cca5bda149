'use strict';
// "getClosestGuards": a round of offers of the Client's new event to the
// guards who match it (lib/offering.js). An event is offered once: asked
// again, it offers only guards who had no offer yet, so a repeated call, or
// one after the backend finished the order by itself, sends no new offers
// and no pushes.
const runtime = require('../../lib/runtime');
const params = require('../lib/params');
const { forbidden, invalid } = require('../lib/failure');
const { requireClient } = require('../lib/caller');
const records = require('../lib/records');
const { spend } = require('../lib/limits');
const { offerRound } = require('../lib/offering');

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

    return offerRound(event);
  });
});

'use strict';
// A Client's events: "getEvents", "createEvent" and "clientcancel".
const runtime = require('../../lib/runtime');
const params = require('../lib/params');
const { invalid, forbidden } = require('../lib/failure');
const { requireSelfPointer, requireClient, requireOwnEmail } = require('../lib/caller');
const { insideServiceArea } = require('../lib/serviceArea');
const { zoneAt } = require('../lib/timeZone');
const { offeredLanguages } = require('../lib/questionnaire');
const booking = require('../lib/booking');
const authorisation = require('../lib/authorisation');
const { settleCancellation } = require('../lib/charging');
const records = require('../lib/records');
const plain = require('../lib/plainRecords');
const sql = require('../lib/sql');
const { notifyUsers, jobPushData } = require('../lib/notifications');
const mails = require('../lib/mails');
const { spend, limited, limitsOn, OPEN_ORDERS, OPEN_ORDERS_TEXT } = require('../lib/limits');

const MAX_DAYS_AHEAD = 366;      // bookings reach a year ahead at most
const DAY_MS = 24 * booking.HOUR_MS;

// An order attempt's key: made by the app when the Client places the order
// and sent again with each retry of the same attempt.
const ORDER_KEY = /^[A-Za-z0-9_-]{16,64}$/;

const ADDRESS = ['streetDetail', 'street', 'city', 'cityDetail', 'region', 'regionDetail', 'country', 'postalCode'];

Parse.Cloud.define('getEvents', async (request) => {
  const user = requireSelfPointer(request, 'ownerId');
  // Records as the REST API gives them, marked as objects: the answer of
  // Parse objects without building them (the index on client and date
  // serves the query).
  const events = await plain.eventsOfClient(user.id);
  await countGuardsWorked(events);
  return [...events, { servertime: Date.now() / 1000 }];
});

// A completed event carries `guardsWorked`, the number of guards who held a
// place at it, so that the app offers for rating only an event someone
// worked (one query for the whole list).
async function countGuardsWorked(events) {
  const completed = events.filter((event) => event.status === 'Completed');
  if (!completed.length) return;
  const rows = await sql.rows(
    'SELECT "event", count(*)::int AS n FROM "JobOffer" WHERE "answer" = $1 AND "event" = ANY($2::text[]) GROUP BY "event"',
    ['Accepted', completed.map((event) => event.objectId)]);
  const counts = new Map(rows.map((row) => [row.event, row.n]));
  for (const event of completed) event.guardsWorked = counts.get(event.objectId) || 0;
}

Parse.Cloud.define('createEvent', async (request) => {
  const client = requireClient(request);
  const p = request.params;
  if (params.pointerId(p, 'client', '_User') !== client.id) throw forbidden('client must name the signed-in user');

  // A retry of an attempt whose answer was lost gets the event it made.
  const orderKey = params.text(p, 'orderKey', { optional: true, maxLength: 64 });
  if (orderKey && !ORDER_KEY.test(orderKey)) throw invalid('orderKey must be 16 to 64 letters, digits, - or _');
  if (orderKey) {
    const made = await eventOfKey(client, orderKey);
    if (made) return made;
  }

  const eventSeconds = params.number(p, 'eventSeconds');
  const eventDate = params.date(p, 'eventDate');
  if (Math.abs(eventDate.getTime() - eventSeconds * 1000) >= 1000) {
    throw invalid('eventDate must be the instant of eventSeconds');
  }
  if (!booking.leadTimeOk(eventDate.getTime())) {
    throw invalid(`An event must start at least ${booking.MIN_LEAD_HOURS} hours from now.`);
  }
  if (eventDate.getTime() > Date.now() + MAX_DAYS_AHEAD * DAY_MS) {
    throw invalid(`An event can be booked at most ${MAX_DAYS_AHEAD} days ahead.`);
  }
  const fields = {
    eventSeconds,
    eventDate,
    eventLength: params.integer(p, 'eventLength', 3, 8),
    numGuards: params.integer(p, 'numGuards', 1, 20),
    guardType: params.integer(p, 'guardType', 1, 3),
    jobType: params.integer(p, 'jobType', 1, 4),
    attire: params.integer(p, 'attire', 1, 4),
    gender: params.oneOf(p, 'gender', ['Male', 'Female', 'either'], { optional: true, fallback: 'either' }),
    language: params.textList(p, 'language', { allowed: await offeredLanguages() }),
    CPR: params.oneOf(p, 'CPR', ['Yes', 'No']),
    baseCost: params.number(p, 'baseCost', { min: 0, max: 10000 }),
    clientNotes: params.text(p, 'clientNotes', { optional: true, maxLength: 2000, kind: 'lines' }),
    status: params.oneOf(p, 'status', ['Pending']),
    location: params.geoPoint(p, 'location'),
  };
  for (const name of ADDRESS) fields[name] = params.text(p, name, { optional: true, maxLength: 200 });

  if (!(await insideServiceArea(fields.location))) throw invalid('The address lies outside the service area.');
  if (!(await booking.kindSwitches())[fields.guardType]) throw invalid('This kind of agent cannot be booked now.');
  const price = await booking.priceOf(fields.guardType);
  if (price === null || !(price > 0)) throw invalid('This kind of agent has no rate configured and cannot be booked now.');
  if (fields.baseCost !== price) throw invalid(`baseCost must be the current rate, ${price}`);

  // Paid orders only: a card must be on file (the stored record decides).
  const stored = await records.loadUser(client.id);
  const card = stored.get('stripecard');
  if (!card || card === 'none' || !stored.get('stripecustomer') || stored.get('stripecustomer') === 'none') {
    throw forbidden('Add a payment card before placing an order.');
  }

  const zone = zoneAt(fields.location.latitude, fields.location.longitude, eventDate);
  const event = new records.ClientEvent();
  event.set({ ...fields, client, timeZone: zone.offset, timeZoneName: zone.name });
  if (orderKey) event.set('orderKey', orderKey);
  const acl = new Parse.ACL();
  acl.setReadAccess(client.id, true);
  acl.setWriteAccess(client.id, true);
  event.setACL(acl);
  // Counted and saved under the Client's lock: the limits hold for orders
  // placed at once, in any server process.
  return runtime.locks.withLock(`orders:${client.id}`, async () => {
    // The same attempt may have arrived twice at once (or at both server
    // processes): the second waits for the lock and finds the first's event.
    const made = orderKey ? await eventOfKey(client, orderKey) : null;
    if (made) return made;
    const open = await new Parse.Query(records.ClientEvent)
      .equalTo('client', client).equalTo('status', 'Pending').greaterThan('eventDate', new Date())
      .count(records.master);
    if (open >= OPEN_ORDERS && limitsOn()) throw limited(OPEN_ORDERS_TEXT);
    await spend('order', client.id);
    // Never booked without its hold (a decline or a processor out of reach
    // refuses the order), and a hold without its booking is released.
    const money = await authorisation.authoriseOrder(stored, { ...fields, client }, orderKey);
    event.set(money);
    try {
      await event.save(null, records.master);
    } catch (error) {
      // The unique index on (client, orderKey) holds even if the lock did
      // not: a duplicate attempt answers the event that was stored.
      const made = orderKey && error.code === Parse.Error.DUPLICATE_VALUE ? await eventOfKey(client, orderKey) : null;
      // (A stored attempt of the same key holds the same amount: kept.)
      if (money.paymentIntent && !made) await authorisation.releaseUnused(money.paymentIntent);
      if (!made) throw error;
      return made;
    }
    return withoutOrderKey(event);
  });
});

// The Client's event made by the attempt with this key, if any.
async function eventOfKey(client, orderKey) {
  const event = await new Parse.Query(records.ClientEvent)
    .equalTo('client', client).equalTo('orderKey', orderKey)
    .first(records.master);
  return event ? withoutOrderKey(event) : null;
}

// The key is the app's own bookkeeping: answers leave it out.
function withoutOrderKey(event) {
  const answer = event.toJSON();
  for (const name of records.SERVICE_EVENT_FIELDS) delete answer[name];
  return { ...answer, __type: 'Object', className: event.className };
}

Parse.Cloud.define('clientcancel', async (request) => {
  const client = requireClient(request);
  const id = params.pointerId(request.params, 'eventID', 'ClientEvent');
  const email = requireOwnEmail(request);
  return runtime.locks.withLock(`event:${id}`, async () => {
    const event = await records.loadOwnEvent(client.id, id);
    const status = event.get('status');
    if (status === 'Pending') {
      if (!booking.leadTimeOk(booking.startMs(event))) {
        throw forbidden(`An event cannot be cancelled less than ${booking.MIN_LEAD_HOURS} hours before it starts.`);
      }
    } else if (status !== 'Cancelled') {
      throw forbidden('Only a pending event can be cancelled.');
    }
    return cancelEvent(event, email);
  });
});

// Cancels a pending event, its guards told ("cancelledjob") and its Client
// mailed once however often it is asked; under the event's lock. Also for
// the events of a Client whose account is removed.
async function cancelEvent(event, email) {
  if (event.get('status') === 'Pending') event.set({ status: 'Cancelled', cancelledAt: new Date() });
  // The rule's fee, or the hold released (once: a settled event is left).
  if (event.get('status') === 'Cancelled') await settleCancellation(event);
  if (event.get('cancelNoticeSent')) {
    if (event.dirty()) await event.save(null, records.master);
    return 'Cancelled';
  }
  event.set('cancelNoticeSent', true);
  await event.save(null, records.master);
  // The push names the job (place and start) and carries its id, so that a
  // Guard's app can open it.
  await notifyUsers(await records.acceptedGuardIds(event.id), 'cancelledjob', jobPushData('cancelledjob', event));
  await mails.cancellation(email, event);
  return 'Cancelled';
}

module.exports = { cancelEvent };

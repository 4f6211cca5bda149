'use strict';
// Proof of service: a Guard's steps at an accepted job ("onmyway",
// "checkin", "checkout", "stillcoming"), the Client's view of its agents
// ("getattendance"), its "findreplacement" for an agent who did not come, and
// "acceptreplacement", by which another guard takes that place once the
// event has started (before the start, "acceptjob" takes places).
// Every step is checked here against the stored event and record: who, in
// which window of time, from which state (cloud/lib/attendance.js).
const runtime = require('../../lib/runtime');
const params = require('../lib/params');
const { forbidden, invalid, notFound } = require('../lib/failure');
const { requireUser, requireGuard, requireClient, isClient } = require('../lib/caller');
const booking = require('../lib/booking');
const records = require('../lib/records');
const sql = require('../lib/sql');
const { spend } = require('../lib/limits');
const att = require('../lib/attendance');
const { otherAcceptedJobs, clashes } = require('./jobs');

const { STATES } = att;

function alreadyCheckedIn() {
  return new Parse.Error(Parse.Error.DUPLICATE_VALUE, 'You have already checked in for this job.');
}

// The event of a step, which must not be cancelled.
async function openEvent(id) {
  const event = await records.loadEvent(id);
  if (event.get('status') === 'Cancelled') throw forbidden('This job has been cancelled.');
  return event;
}

async function reload(record) {
  await record.fetch(records.master);
  return att.shown(record);
}

// The Client's view of its event: the arrival code, the event's times and
// place zone (for a screen opened by a notification), and its agents
// (those holding places first, in the order they took them, then the
// released), each with the guard's name, photo and rating.
async function clientView(event) {
  const eventId = event.id;
  await att.ensureRecords(eventId);
  const list = await att.recordsOf(eventId);
  const guards = await new Parse.Query(Parse.User)
    .containedIn('objectId', list.map((record) => record.get('guard').id))
    .select('userPhoto', 'firstName', 'guardRating').limit(1000).find(records.master);
  const byId = new Map(guards.map((guard) => [guard.id, guard.toJSON()]));
  const released = (record) => record.get('state') === STATES.released;
  const agents = list
    .sort((a, b) => released(a) - released(b) || a.createdAt - b.createdAt)
    .map((record) => {
      const guardId = record.get('guard').id;
      const { firstName, userPhoto, guardRating } = byId.get(guardId) || {};
      return { ...att.shown(record), agent: { objectId: guardId, firstName, userPhoto, guardRating } };
    });
  const times = {
    objectId: eventId, eventSeconds: event.get('eventSeconds'), eventLength: event.get('eventLength'),
    timeZone: event.get('timeZone'), timeZoneName: event.get('timeZoneName'),
  };
  return { arrivalCode: att.arrivalCode(eventId), event: times, agents };
}

Parse.Cloud.define('getattendance', async (request) => {
  const user = requireUser(request);
  const id = params.pointerId(request.params, 'jobId', 'ClientEvent');
  const event = await records.loadEvent(id);
  if (isClient(user)) {
    if (event.get('client')?.id !== user.id) throw notFound('No such event.');
    return clientView(event);
  }
  const { record } = await att.ownRecord(id, user.id);
  if (!record) throw notFound('No such job.');
  return { record: att.shown(record) };
});

Parse.Cloud.define('onmyway', async (request) => {
  const guard = requireGuard(request);
  const id = params.pointerId(request.params, 'jobId', 'ClientEvent');
  const event = await openEvent(id);
  const record = await att.placeOf(id, guard.id);
  if (record.get('state') !== STATES.accepted) return att.shown(record);   // already under way or there
  const now = Date.now();
  if (now < booking.startMs(event) - att.ON_THE_WAY_BEFORE_MS) {
    throw forbidden('It is too early to set out: ON MY WAY opens 60 minutes before the start.');
  }
  if (now >= booking.endMs(event)) throw forbidden('This job has ended.');
  await att.step(record.id, [STATES.accepted], { state: STATES.onTheWay, onTheWayAt: new Date(now) },
    { kind: 'ontheway', to: 'client' });
  return reload(record);
});

// A reported position: a GeoPoint that could be a fix (not 0,0) and its
// accuracy in metres, above 0.
function reportedPosition(p) {
  const position = params.geoPoint(p, 'position');
  if (position.latitude === 0 && position.longitude === 0) throw invalid('position must be a GeoPoint');
  const accuracy = params.number(p, 'accuracy', { min: Number.MIN_VALUE, max: 40000000 });
  return { position, accuracy };
}

// Distance from the event's place and whether it lies within the radius,
// measured by PostGIS on the spheroid.
async function geofence(eventId, position) {
  const [row] = await sql.rows(`
    SELECT ST_Distance(ST_SetSRID(ST_MakePoint($2, $3), 4326)::geography, ${att.EVENT_GEOGRAPHY}) AS metres,
           ST_DWithin(ST_SetSRID(ST_MakePoint($2, $3), 4326)::geography, ${att.EVENT_GEOGRAPHY}, $4) AS inside
    FROM "ClientEvent" WHERE "objectId" = $1 AND "location" IS NOT NULL`,
  [eventId, position.longitude, position.latitude, att.radiusMetres()]);
  return row ? { metres: Number(row.metres), inside: row.inside === true } : { metres: null, inside: false };
}

// How the guard checks in: by position when it lies close enough, else by
// the event's arrival code; answers the fields of the check-in.
async function checkInBy(p, guard, eventId) {
  const hasPosition = p.position !== undefined && p.position !== null;
  const code = params.text(p, 'arrivalCode', { optional: true, maxLength: 20 });
  let refusal = null;
  if (hasPosition) {
    const { position, accuracy } = reportedPosition(p);
    const fields = { checkInAccuracy: Math.round(accuracy) };
    if (accuracy > att.MAX_ACCURACY_METRES) {
      refusal = 'Your position is not precise enough (100 m or better is needed); type the arrival code.';
    } else {
      const { metres, inside } = await geofence(eventId, position);
      if (inside) {
        return {
          ...fields, checkInMethod: 'position', checkInDistance: Math.round(metres),
          checkInPosition: `(${position.longitude},${position.latitude})`,
        };
      }
      refusal = 'You are not at the event\'s place; type the arrival code.';
    }
  }
  if (!code) throw forbidden(refusal || 'A position or the arrival code is needed to check in.');
  await spend('arrivalCode', guard.id);
  if (!att.codeMatches(eventId, code)) throw forbidden('The arrival code is not right.');
  return { checkInMethod: 'code' };
}

Parse.Cloud.define('checkin', async (request) => {
  const guard = requireGuard(request);
  const p = request.params;
  const id = params.pointerId(p, 'jobId', 'ClientEvent');
  const event = await openEvent(id);
  const record = await att.placeOf(id, guard.id);
  if (!att.NOT_ARRIVED.includes(record.get('state'))) throw alreadyCheckedIn();
  const now = Date.now();
  if (now < booking.startMs(event) - att.CHECK_IN_BEFORE_MS) {
    throw forbidden('It is too early to check in: CHECK IN opens 30 minutes before the start.');
  }
  if (now > booking.endMs(event)) throw forbidden('This job has ended.');
  const fields = await checkInBy(p, guard, id);
  const moved = await att.step(record.id, att.NOT_ARRIVED, { state: STATES.checkedIn, checkedInAt: new Date(now), ...fields },
    { kind: 'checkedin', to: 'client' });
  if (!moved) throw alreadyCheckedIn();
  return reload(record);
});

Parse.Cloud.define('checkout', async (request) => {
  const guard = requireGuard(request);
  const id = params.pointerId(request.params, 'jobId', 'ClientEvent');
  const event = await records.loadEvent(id);
  const record = await att.placeOf(id, guard.id);
  if (record.get('state') === STATES.checkedOut) return att.shown(record);
  if (record.get('state') !== STATES.checkedIn) throw forbidden('Check in first.');
  const now = Date.now();
  if (now > booking.endMs(event) + att.CHECK_OUT_AFTER_MS) throw forbidden('This job has ended.');
  await att.step(record.id, [STATES.checkedIn], { state: STATES.checkedOut, checkedOutAt: new Date(now), checkOutBy: 'guard' });
  return reload(record);
});

// The answer to "Still coming?": yes keeps the place, no gives it up (and
// it is offered again). Until the start, while the place is held.
Parse.Cloud.define('stillcoming', async (request) => {
  const guard = requireGuard(request);
  const p = request.params;
  const id = params.pointerId(p, 'jobId', 'ClientEvent');
  if (typeof p.coming !== 'boolean') throw invalid('coming must be true or false');
  const event = await openEvent(id);
  const record = await att.placeOf(id, guard.id);
  const now = Date.now();
  if (now >= booking.startMs(event)) throw forbidden('This job has started.');
  if (record.get('state') !== STATES.accepted) return att.shown(record);
  if (p.coming) {
    await att.step(record.id, [STATES.accepted], { confirmed: true, confirmedAt: new Date(now) });
    return reload(record);
  }
  const events = await att.release([record.id], 'notComing', now, { from: [STATES.accepted] });
  // The guard gave the place up: its own "placereleased" push is the receipt.
  if (events.length) await att.offerAgain(id);
  return reload(record);
});

// The Client gives the place of an agent who has not checked in 10 minutes
// after the start to another guard.
Parse.Cloud.define('findreplacement', async (request) => {
  const client = requireClient(request);
  const p = request.params;
  const id = params.pointerId(p, 'jobId', 'ClientEvent');
  const guardId = params.pointerId(p, 'guard', '_User');
  const event = await records.loadOwnEvent(client.id, id);
  if (event.get('status') !== 'Pending') throw forbidden('Only a pending event can take a replacement.');
  await att.ensureRecords(id);
  const [record] = await att.recordsOf(id, guardId);
  if (!record) throw notFound('This agent holds no place at this event.');
  if (!att.NOT_ARRIVED.includes(record.get('state'))) {
    throw forbidden('Only an agent who has not checked in can be replaced.');
  }
  // A replacement who took the place after the start has its 10 minutes too.
  const now = Date.now();
  const since = Math.max(booking.startMs(event), record.get('acceptedAt')?.getTime() || 0);
  if (now < since + att.NO_SHOW_AFTER_MS || now >= booking.endMs(event)) {
    throw forbidden('An agent can be replaced from 10 minutes after the start until the end.');
  }
  const events = await runtime.locks.withLock(`event:${id}`, () => att.release([record.id], 'noShow', now));
  const offered = events.length ? await att.offerAgain(id) : 0;
  return { released: events.length > 0, offered };
});

// A guard with an open offer takes a place that was given up after the
// start: under the same locks and rules as "acceptjob" (one job a day, no
// more than numGuards places), which takes no place once an event has
// started. Answers "Accepted", or "Full" when no place is to be had.
Parse.Cloud.define('acceptreplacement', async (request) => {
  const guard = requireGuard(request);
  const id = params.pointerId(request.params, 'jobId', 'ClientEvent');
  return runtime.locks.withLock([`guard:${guard.id}`, `event:${id}`], async () => {
    const [event, offer, fresh] = await Promise.all([
      records.loadEvent(id), records.offerOf(id, guard.id), records.loadUser(guard.id),
    ]);
    if (!offer) throw forbidden('This job was not offered to you.');
    if (offer.get('answer') === 'Accepted') return 'Accepted';
    if (fresh.get('Approved') !== true) throw forbidden('Only an approved guard can accept jobs.');
    const now = Date.now();
    if (now < booking.startMs(event)) throw forbidden('Until the start, accept the job with acceptjob.');
    if (offer.get('answer') !== 'Pending' || event.get('status') !== 'Pending' || now >= booking.endMs(event)) return 'Full';
    if ((await otherAcceptedJobs(guard.id, event)).some((other) => clashes(event, other))) return 'Full';
    const taken = await new Parse.Query(records.JobOffer)
      .equalTo('event', records.eventRef(id)).equalTo('answer', 'Accepted').count(records.master);
    if (taken >= event.get('numGuards')) return 'Full';
    offer.set({ answer: 'Accepted', answeredAt: new Date(now) });
    await offer.save(null, records.master);
    return 'Accepted';
  });
});

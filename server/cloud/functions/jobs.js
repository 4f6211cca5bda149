'use strict';
// A Guard's jobs: "getJobs" lists the jobs offered to the guard, "acceptjob"
// records the guard's answer to one. Places are taken under the event's
// lock, so however many guards answer at once, no more than numGuards of
// them hold a place.
const runtime = require('../../lib/runtime');
const params = require('../lib/params');
const { forbidden } = require('../lib/failure');
const { requireSelfPointer, requireGuard } = require('../lib/caller');
const booking = require('../lib/booking');
const records = require('../lib/records');
const { localDay } = require('../lib/timeZone');
const sql = require('../lib/sql');
const plain = require('../lib/plainRecords');

const LISTED_ANSWERS = ['Pending', 'Accepted', 'Cancelled'];   // a declined job is no longer shown
const LISTED_STATUSES = ['Pending', 'Cancelled'];

// The guard's listed offers, in the order of the events' starts: through
// the guard's index on answer and event end (lib/indexes.js), only the
// offers of events still to come or under way are read, joined with their
// events by id (no Parse objects are built for either).
async function listedOffers(guardId, now) {
  return sql.rows(`
    SELECT o."event" AS "eventId", o."answer"
    FROM "JobOffer" o JOIN "ClientEvent" e ON e."objectId" = o."event"
    WHERE o."guard" = $1 AND o."answer" = ANY($2::text[]) AND o."eventEnd" > $4
      AND e."status" = ANY($3::text[])
    ORDER BY COALESCE(e."eventDate", to_timestamp(e."eventSeconds")), o."event"
    LIMIT 1000`, [guardId, LISTED_ANSWERS, LISTED_STATUSES, new Date(now)]);
}

// Each accepted job carries the guard's attendance there, for its card:
// `attendanceState` (Accepted, OnTheWay, CheckedIn, CheckedOut) and, once
// checked out, `checkOutBy` ("guard" or "automatic"). Through the unique
// index on the records' event and guard.
async function withAttendance(guardId, jobs, offers) {
  const accepted = new Set(offers.filter((offer) => offer.answer === 'Accepted').map((offer) => offer.eventId));
  if (!accepted.size) return;
  const rows = await sql.rows(`
    SELECT "event", "state", "checkOutBy" FROM "Attendance" WHERE "guard" = $1 AND "event" = ANY($2::text[])`,
  [guardId, [...accepted]]);
  const byEvent = new Map(rows.map((row) => [row.event, row]));
  for (const job of jobs) {
    const row = byEvent.get(job.objectId);
    if (!row || row.state === 'Released' || !accepted.has(job.objectId)) continue;
    job.attendanceState = row.state;
    if (row.checkOutBy) job.checkOutBy = row.checkOutBy;
  }
}

Parse.Cloud.define('getJobs', async (request) => {
  requireGuard(request);
  const guard = requireSelfPointer(request, 'ownerId');
  const now = Date.now();
  const listed = await listedOffers(guard.id, now);
  const events = await plain.eventsById(listed.map((offer) => offer.eventId));
  const shown = listed.filter((offer) => events.has(offer.eventId));
  const jobs = shown.map((offer) => events.get(offer.eventId));
  await withAttendance(guard.id, jobs, shown);
  return [
    ...jobs,
    { servertime: now / 1000 },
    jobs.map((job) => job.objectId),
    shown.filter((offer) => offer.answer === 'Accepted').map((offer) => offer.eventId),
  ];
});

// A job that clashes with another ends at most this long before the
// other's start (a calendar day is at most 25 hours long).
const CLASH_REACH_MS = 2 * 24 * booking.HOUR_MS;

// The guard's other accepted jobs, not cancelled, that end near the start
// of `event` or later: their start and end, read through the guard's index.
async function otherAcceptedJobs(guardId, event) {
  const rows = await sql.rows(`
    SELECT e."eventDate", e."eventSeconds", e."eventLength"
    FROM "JobOffer" o JOIN "ClientEvent" e ON e."objectId" = o."event"
    WHERE o."guard" = $1 AND o."answer" = 'Accepted' AND o."eventEnd" > $3 AND o."event" <> $2
      AND e."status" IS DISTINCT FROM 'Cancelled'`,
  [guardId, event.id, new Date(booking.startMs(event) - CLASH_REACH_MS)]);
  return rows.map((row) => ({ start: booking.startMs(row), end: booking.endMs(row) }));
}

// The event's places taken, counted on the index on event and answer.
async function placesTaken(eventId) {
  const [row] = await sql.rows(`SELECT count(*)::int AS n FROM "JobOffer" WHERE "event" = $1 AND "answer" = 'Accepted'`,
    [eventId]);
  return row.n;
}

// One job a day: no two accepted jobs start on the same calendar day at
// the event's place, and none overlap in time.
function clashes(event, other) {
  const zone = event.get('timeZoneName');
  const start = booking.startMs(event);
  const end = booking.endMs(event);
  const sameDay = localDay(start, zone, event.get('timeZone')) === localDay(other.start, zone, event.get('timeZone'));
  return sameDay || (start < other.end && other.start < end);
}

async function accept(guard, event, offer) {
  if (offer.get('answer') === 'Accepted') return 'Accepted';
  if (guard.get('Approved') !== true) throw forbidden('Only an approved guard can accept jobs.');
  if (event.get('status') !== 'Pending' || booking.startMs(event) <= Date.now()) return 'Full';
  // One job a day. The app checks it on the device's clock; a job that
  // got through is, for this guard, no longer to be had: "Full" is the
  // answer the app leaves cleanly (an error would offer a RETRY that can
  // never succeed).
  if ((await otherAcceptedJobs(guard.id, event)).some((other) => clashes(event, other))) return 'Full';
  if ((await placesTaken(event.id)) >= event.get('numGuards')) return 'Full';
  offer.set({ answer: 'Accepted', answeredAt: new Date() });
  await offer.save(null, records.master);
  return 'Accepted';
}

async function decline(offer) {
  if (offer.get('answer') !== 'Declined') {
    offer.set({ answer: 'Declined', answeredAt: new Date() });
    await offer.save(null, records.master);
  }
  return 'Declined';
}

async function cancel(event, offer) {
  if (offer.get('answer') === 'Cancelled') return 'Cancelled';
  if (offer.get('answer') !== 'Accepted') throw forbidden('Only an accepted job can be cancelled.');
  if (booking.startMs(event) <= Date.now()) throw forbidden('A job that has started cannot be cancelled.');
  offer.set({ answer: 'Cancelled', answeredAt: new Date() });
  await offer.save(null, records.master);
  return 'Cancelled';
}


Parse.Cloud.define('acceptjob', async (request) => {
  requireGuard(request);
  const guard = requireSelfPointer(request, 'ownerId');
  const p = request.params;
  const id = params.pointerId(p, 'jobId', 'ClientEvent');
  const answer = params.oneOf(p, 'status', ['Accepted', 'Declined', 'Cancelled']);
  params.integer(p, 'numguards', 1, 20);

  // The guard's lock (one job a day), then the event's (its places).
  return runtime.locks.withLock([`guard:${guard.id}`, `event:${id}`], async () => {
    const [event, offer, fresh] = await Promise.all([
      records.loadEvent(id),
      records.offerOf(id, guard.id),
      records.loadUser(guard.id),
    ]);
    if (!offer) throw forbidden('This job was not offered to you.');
    if (answer === 'Accepted') return accept(fresh, event, offer);
    if (answer === 'Declined') return decline(offer);
    return cancel(event, offer);
  });
});

// The one-job-a-day rule, also for a replacement's place (attendance.js).
module.exports = { otherAcceptedJobs, clashes };

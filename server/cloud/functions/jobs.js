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
const { zoneName } = require('../lib/timeZone');

const LISTED_ANSWERS = ['Pending', 'Accepted', 'Cancelled'];   // a declined job is no longer shown
const LISTED_STATUSES = ['Pending', 'Cancelled'];

Parse.Cloud.define('getJobs', async (request) => {
  requireGuard(request);
  const guard = requireSelfPointer(request, 'ownerId');
  const offers = await new Parse.Query(records.JobOffer)
    .equalTo('guard', records.userRef(guard.id))
    .containedIn('answer', LISTED_ANSWERS)
    .include('event')
    .limit(1000)
    .find(records.master);
  const now = Date.now();
  const listed = offers
    .filter((offer) => {
      const event = offer.get('event');
      return event && LISTED_STATUSES.includes(event.get('status')) && booking.endMs(event) > now;
    })
    .sort((a, b) => booking.startMs(a.get('event')) - booking.startMs(b.get('event')));
  const jobs = listed.map((offer) => offer.get('event'));
  return [
    ...jobs,
    { servertime: now / 1000 },
    jobs.map((job) => job.id),
    listed.filter((offer) => offer.get('answer') === 'Accepted').map((offer) => offer.get('event').id),
  ];
});

// The calendar date of an instant in a zone, as "2027-01-05".
function dayIn(zone, ms) {
  return new Intl.DateTimeFormat('en-CA', { timeZone: zone, year: 'numeric', month: '2-digit', day: '2-digit' })
    .format(new Date(ms));
}

function zoneOfEvent(event) {
  if (event.get('timeZoneName')) return event.get('timeZoneName');
  const location = event.get('location');
  return location ? zoneName(location.latitude, location.longitude) : 'UTC';
}

// The guard already holds a job of another live event on the same day, in
// the event place's zone or in the guard's own (at its home).
async function holdsJobThatDay(guard, event) {
  const held = await new Parse.Query(records.JobOffer)
    .equalTo('guard', records.userRef(guard.id))
    .equalTo('answer', 'Accepted')
    .notEqualTo('event', records.eventRef(event.id))
    .include('event')
    .limit(1000)
    .find(records.master);
  const home = guard.get('location');
  const zones = [zoneOfEvent(event)];
  if (home) zones.push(zoneName(home.latitude, home.longitude));
  const start = booking.startMs(event);
  return held.some((offer) => {
    const other = offer.get('event');
    if (!other || other.get('status') !== 'Pending') return false;
    return zones.some((zone) => dayIn(zone, booking.startMs(other)) === dayIn(zone, start));
  });
}

async function accept(guard, event, offer) {
  if (offer.get('answer') === 'Accepted') return 'Accepted';
  if (guard.get('Approved') !== true) throw forbidden('Only an approved guard can accept jobs.');
  if (event.get('status') !== 'Pending' || booking.startMs(event) <= Date.now()) return 'Full';
  // One job a day: the app checks it on the device's clock; a job it let
  // through is no longer available to this guard.
  if (await holdsJobThatDay(guard, event)) return 'Full';
  const taken = await new Parse.Query(records.JobOffer)
    .equalTo('event', records.eventRef(event.id))
    .equalTo('answer', 'Accepted')
    .count(records.master);
  if (taken >= event.get('numGuards')) return 'Full';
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

  // An acceptance also holds the guard's own jobs still, for the one-a-day rule.
  const lockNames = answer === 'Accepted' ? [`event:${id}`, `guardjobs:${guard.id}`] : [`event:${id}`];
  return runtime.locks.withLock(lockNames, async () => {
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


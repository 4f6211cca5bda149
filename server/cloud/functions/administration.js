'use strict';
// Administrator functions, callable with the master key only (scripts/admin.js).
const { forbidden, invalid, notFound } = require('../lib/failure');
const { completePastEventsNow } = require('../lib/completion');
const { notifyUsers } = require('../lib/notifications');
const records = require('../lib/records');
const booking = require('../lib/booking');
const { localDay } = require('../lib/timeZone');
const { attendanceStepNow } = require('../lib/attendanceWork');
const { finishOrdersNow } = require('../lib/orderFinishing');
const attendance = require('../lib/attendance');
const { moneyRoundNow } = require('../lib/moneyWork');
const { chargeCompletedEvents, refundEvent } = require('../lib/charging');
const runtime = require('../../lib/runtime');

function requireMaster(request) {
  if (!request.master) throw forbidden('Administrators only.');
}

Parse.Cloud.define('adminApproveGuard', async (request) => {
  requireMaster(request);
  const email = String(request.params.email || '').trim().toLowerCase();
  if (!email) throw invalid('email is required');
  const guard = await new Parse.Query(Parse.User).equalTo('email', email).first(records.master)
    || await new Parse.Query(Parse.User).equalTo('username', email).first(records.master);
  if (!guard) throw notFound(`No account with e-mail ${email}.`);
  if (guard.get('UserType') === 'Client') throw invalid(`${email} is a Client, not a Guard.`);
  guard.set('Approved', true);
  await guard.save(null, records.master);
  await notifyUsers([guard.id], 'guardapprove');
  return { objectId: guard.id, email };
});

// Ends events: those whose end has passed, or with `ids` and `force`, the
// named pending events whatever their time.
Parse.Cloud.define('adminCompleteEvents', async (request) => {
  requireMaster(request);
  const { ids, force } = request.params;
  if (ids !== undefined && !(Array.isArray(ids) && ids.every((id) => typeof id === 'string'))) {
    throw invalid('ids must be a list of objectIds');
  }
  if (force && ids) {
    const events = await new Parse.Query(records.ClientEvent)
      .containedIn('objectId', ids).equalTo('status', 'Pending').limit(1000).find(records.master);
    for (const event of events) event.set({ status: 'Completed', completedAt: new Date() });
    if (events.length) await Parse.Object.saveAll(events, records.master);
    if (events.length) await chargeCompletedEvents({ ids: events.map((event) => event.id) });
    return events.map((event) => event.id);
  }
  return completePastEventsNow({ ids });
});

// The round of the card holds (authorising events within 6 days, settling
// ended ones, trying failed settlements again), for the instant `now`.
Parse.Cloud.define('adminMoneyRound', async (request) => {
  requireMaster(request);
  const { now } = request.params;
  if (now !== undefined && !(typeof now === 'number' && Number.isFinite(now))) {
    throw invalid('now must be milliseconds since the epoch');
  }
  return moneyRoundNow({ now: now ?? Date.now() });
});

// Refunds a charged event: `amount` in dollars (all that is left without
// it), with a reason; never more than is left of the charge.
Parse.Cloud.define('adminRefundEvent', async (request) => {
  requireMaster(request);
  const { id, amount, reason } = request.params;
  if (typeof id !== 'string' || !id) throw invalid('id must be an event\'s objectId');
  if (amount !== undefined && !(typeof amount === 'number' && Number.isFinite(amount) && amount > 0)) {
    throw invalid('amount must be a positive number of dollars');
  }
  if (typeof reason !== 'string' || !reason.trim()) throw invalid('A refund needs a reason.');
  return refundEvent(id, { amount: amount === undefined ? undefined : Math.round(amount * 100), reason });
});

// The mail outbox's messages, oldest first: to one address, of one kind,
// the last N (for tools that do not reach the database themselves).
Parse.Cloud.define('adminMails', async (request) => {
  requireMaster(request);
  const { to, kind, last } = request.params;
  for (const [name, value] of [['to', to], ['kind', kind]]) {
    if (value !== undefined && typeof value !== 'string') throw invalid(`${name} must be a string`);
  }
  if (last !== undefined && !(Number.isInteger(last) && last > 0)) throw invalid('last must be a positive whole number');
  return runtime.mailStore.list({ to, kind, last });
});

// The scheduled attendance work, for the instant `now` (milliseconds since
// the epoch; the present without it), on the events of `events` (a list of
// ids; every event without it). An instant of one's own would release,
// remind and check out the agents of every event as if that time had
// come, so it needs the events it is for.
Parse.Cloud.define('adminAttendanceStep', async (request) => {
  requireMaster(request);
  const { now, events } = request.params;
  if (now !== undefined && !(typeof now === 'number' && Number.isFinite(now))) {
    throw invalid('now must be milliseconds since the epoch');
  }
  if (events !== undefined && !(Array.isArray(events) && events.length > 0 && events.length <= 1000
      && events.every((id) => typeof id === 'string' && /^[A-Za-z0-9]{1,32}$/.test(id)))) {
    throw invalid('events must be a list of 1 to 1000 objectIds');
  }
  if (now !== undefined && events === undefined) throw invalid('An instant of your own needs the events it is for.');
  return attendanceStepNow({ now: now ?? Date.now(), events });
});

// Finishes the orders the app left half way, as the sweep does, for the
// instant `now` (milliseconds since the epoch; the present without it):
// answers the ids of the events it finished.
Parse.Cloud.define('adminFinishOrders', async (request) => {
  requireMaster(request);
  const { now } = request.params;
  if (now !== undefined && !(typeof now === 'number' && Number.isFinite(now))) {
    throw invalid('now must be milliseconds since the epoch');
  }
  return finishOrdersNow({ now: now ?? Date.now() });
});

// The events that start today (the calendar day at each event's place),
// not cancelled, in order of their starts, each with its agents' states.
Parse.Cloud.define('adminTodaysEvents', async (request) => {
  requireMaster(request);
  const now = Date.now();
  const day = 24 * booking.HOUR_MS;
  const events = (await new Parse.Query(records.ClientEvent)
    .greaterThan('eventDate', new Date(now - 2 * day)).lessThan('eventDate', new Date(now + 2 * day))
    .notEqualTo('status', 'Cancelled').ascending('eventDate').limit(10000).find(records.master))
    .filter((event) => {
      const zone = event.get('timeZoneName');
      return localDay(booking.startMs(event), zone, event.get('timeZone')) === localDay(now, zone, event.get('timeZone'));
    });
  const answer = [];
  for (const event of events) {
    await attendance.ensureRecords(event.id);
    const list = await attendance.recordsOf(event.id);
    const guards = await new Parse.Query(Parse.User)
      .containedIn('objectId', list.map((record) => record.get('guard').id)).limit(1000).find(records.master);
    const byId = new Map(guards.map((guard) => [guard.id, guard]));
    answer.push({
      objectId: event.id,
      start: new Date(booking.startMs(event)).toISOString(),
      end: new Date(booking.endMs(event)).toISOString(),
      timeZoneName: event.get('timeZoneName') || '',
      address: [event.get('streetDetail'), event.get('street'), event.get('city')].filter(Boolean).join(' '),
      status: event.get('status'),
      numGuards: event.get('numGuards'),
      agents: list.map((record) => {
        const guard = byId.get(record.get('guard').id);
        const { state, checkedInAt, checkInMethod, checkInDistance, checkedOutAt, checkOutBy, releaseReason } = record.toJSON();
        return {
          guardId: record.get('guard').id,
          name: guard ? [guard.get('firstName'), guard.get('lastName')].filter(Boolean).join(' ') : '',
          email: guard?.get('email') || '',
          state, checkedInAt: checkedInAt?.iso, checkInMethod, checkInDistance,
          checkedOutAt: checkedOutAt?.iso, checkOutBy, releaseReason,
        };
      }),
    });
  }
  return answer;
});

Parse.Cloud.job('completeEvents', async () => {
  const done = await completePastEventsNow();
  return `completed ${done.length} event(s)`;
});

'use strict';
// Attendance at accepted jobs: the Guard's steps and their windows, the
// geofence and the arrival code, who sees which record, the Client's
// replacement of an agent who did not come, and the scheduled work
// (driven by "adminAttendanceStep" with an explicit instant).
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const run = require('util').promisify(require('child_process').execFile);
const h = require('../testing/helpers');

before(h.retireStaleTestGuards);
after(h.cleanup);

const MINUTE = 60 * 1000;
// A language nobody else in the tests books, so that offer rounds here
// reach only this file's guards; a fresh one where a test counts offers.
const LANGUAGE = ['Swahili'];
const freshLanguage = () => [`Swahili ${Math.random().toString(36).slice(2, 8)}`];
const VENUE = h.DOWNTOWN_LA;
const METRES_PER_DEGREE_LAT = 110941;   // at the venue's latitude

// A position `metres` north of the venue.
function north(metres) {
  return h.geoPoint(VENUE.latitude + metres / METRES_PER_DEGREE_LAT, VENUE.longitude);
}

function guardOf(overrides = {}) {
  return h.makeGuard({ at: h.NEAR, CPR: 'No', Language: LANGUAGE, ...overrides });
}

// An event starting at `start` (ms) with the guards' places accepted.
async function jobWith(client, start, guards, { eventLength = 3, numGuards = 2, language = LANGUAGE, ...fields } = {}) {
  const id = await h.storeEvent(client, { start, eventLength, numGuards, language, ...fields });
  await h.storeAcceptedOffers(id, guards);
  return id;
}

const job = (id) => ({ jobId: h.pointer('ClientEvent', id) });

function refusal(answer, code, error) {
  assert.notEqual(answer.status, 200, JSON.stringify(answer.body));
  assert.equal(answer.body.code, code, JSON.stringify(answer.body));
  if (error) assert.equal(answer.body.error, error);
}

async function recordOf(eventId, guard) {
  const [record] = await h.findMaster('Attendance', { event: h.pointer('ClientEvent', eventId), guard: guard.pointer });
  return record;
}

// The scheduled work at the instant `now`, for the event `id` alone.
function step(id, now, n = 0) {
  return h.processApis[n % h.processApis.length].call('adminAttendanceStep', { now, events: [id] }, h.master);
}

// The device's pushes of one kind after `since`, waiting for `count`.
async function pushesOf(device, custom, { count = 1, ms = 5000 } = {}) {
  const messages = await h.relayMessages(device, { count, ms });
  return messages.filter((m) => m.data.custom === custom);
}

// Nothing more of that kind reaches the device after the messages seen.
async function noMorePushes(device, custom, seen) {
  const since = seen.length ? seen[seen.length - 1].seq : 0;
  const { messages } = await h.relay(device, { since, wait: 1 });
  assert.deepEqual(messages.filter((m) => m.data.custom === custom), []);
}

describe('a guard\'s steps', () => {
  it('open in their windows, from the states they follow, and tell the Client', async () => {
    const client = await h.makeClient();
    const clientDevice = await h.makeDevice(client);
    const guard = await guardOf();
    const now = Date.now();
    const later = await jobWith(client, now + 2 * 60 * MINUTE, [guard]);
    const soon = await jobWith(client, now + 45 * MINUTE, [guard]);
    const starting = await jobWith(client, now + 20 * MINUTE, [guard]);
    const ended = await jobWith(client, now - 4 * 60 * MINUTE, [guard]);
    const here = { position: north(40), accuracy: 12 };

    refusal(await guard.callRaw('onmyway', job(later)), 119, 'It is too early to set out: ON MY WAY opens 60 minutes before the start.');
    refusal(await guard.callRaw('checkin', { ...job(soon), ...here }), 119, 'It is too early to check in: CHECK IN opens 30 minutes before the start.');
    refusal(await guard.callRaw('checkout', job(starting)), 119, 'Check in first.');
    refusal(await guard.callRaw('onmyway', job(ended)), 119, 'This job has ended.');
    refusal(await guard.callRaw('checkin', { ...job(ended), ...here }), 119, 'This job has ended.');

    const onTheWay = await guard.call('onmyway', job(soon));
    assert.equal(onTheWay.state, 'OnTheWay');
    assert.ok(onTheWay.onTheWayAt);
    assert.equal((await guard.call('onmyway', job(soon))).onTheWayAt.iso, onTheWay.onTheWayAt.iso, 'a repeat changes nothing');

    const checkedIn = await guard.call('checkin', { ...job(starting), ...here });
    assert.equal(checkedIn.state, 'CheckedIn');
    assert.equal(checkedIn.checkInMethod, 'position');
    assert.ok(Math.abs(checkedIn.checkInDistance - 40) <= 2, `distance ${checkedIn.checkInDistance}`);
    assert.equal(checkedIn.checkInAccuracy, 12);
    assert.equal(checkedIn.checkInPosition, undefined);
    refusal(await guard.callRaw('checkin', { ...job(starting), ...here }), 137, 'You have already checked in for this job.');

    const out = await guard.call('checkout', job(starting));
    assert.equal(out.state, 'CheckedOut');
    assert.equal(out.checkOutBy, 'guard');
    assert.equal((await guard.call('checkout', job(starting))).checkedOutAt.iso, out.checkedOutAt.iso);
    refusal(await guard.callRaw('checkin', { ...job(starting), ...here }), 137);

    const pushes = await h.relayMessages(clientDevice, { count: 2 });
    assert.deepEqual(pushes.map((m) => [m.data.custom, m.alert, m.data.eventId]), [
      ['ontheway', 'An agent is on the way to your event.', soon],
      ['checkedin', 'An agent has checked in at your event.', starting],
    ]);
    assert.equal(pushes[1].data.guardId, guard.id);
  });

  it('are refused to anyone without the place, and on a cancelled job', async () => {
    const client = await h.makeClient();
    const [holder, stranger, declined] = [await guardOf(), await guardOf(), await guardOf()];
    const id = await jobWith(client, Date.now() + 10 * MINUTE, [holder]);
    await h.api.request('POST', '/classes/JobOffer', {
      ...h.master, body: { event: h.pointer('ClientEvent', id), guard: declined.pointer, answer: 'Declined', ACL: {} },
    });
    for (const guard of [stranger, declined]) {
      refusal(await guard.callRaw('onmyway', job(id)), 119, 'You do not hold a place at this job.');
      refusal(await guard.callRaw('checkin', { ...job(id), position: north(0), accuracy: 5 }), 119, 'You do not hold a place at this job.');
    }
    refusal(await client.callRaw('checkin', { ...job(id), position: north(0), accuracy: 5 }), 119, 'Only a Guard may do this.');
    refusal(await h.api.callRaw('onmyway', job(id)), 206, 'Sign in first.');
    refusal(await holder.callRaw('onmyway', { jobId: h.pointer('ClientEvent', 'nosuchevent1') }), 101);

    await h.api.request('PUT', `/classes/ClientEvent/${id}`, { ...h.master, body: { status: 'Cancelled' } });
    refusal(await holder.callRaw('onmyway', job(id)), 119, 'This job has been cancelled.');
  });

  it('check out within 30 minutes of the end only', async () => {
    const client = await h.makeClient();
    const guard = await guardOf();
    const id = await jobWith(client, Date.now() - 3 * 60 * MINUTE - 40 * MINUTE, [guard]);
    const record = await recordOf(id, guard);
    await h.api.request('PUT', `/classes/Attendance/${record.objectId}`, {
      ...h.master, body: { state: 'CheckedIn', checkedInAt: h.date(Date.now() - 3 * 60 * MINUTE) },
    });
    refusal(await guard.callRaw('checkout', job(id)), 119, 'This job has ended.');
  });
});

describe('check-in', () => {
  it('takes a precise position within the radius, else the arrival code, and refuses impossible values', async () => {
    const client = await h.makeClient();
    const [near, edge, far] = [await guardOf(), await guardOf(), await guardOf()];
    const id = await jobWith(client, Date.now() + 10 * MINUTE, [near, edge, far], { numGuards: 3 });
    const { arrivalCode } = await client.call('getattendance', job(id));
    assert.match(arrivalCode, /^\d{6}$/);

    const cases = [
      // [what, parameters, code, text]
      ['too imprecise', { position: north(10), accuracy: 101 }, 119, 'Your position is not precise enough (100 m or better is needed); type the arrival code.'],
      ['outside the radius', { position: north(165), accuracy: 10 }, 119, 'You are not at the event\'s place; type the arrival code.'],
      ['far away', { position: h.geoPoint(34.42, -119.70), accuracy: 5 }, 119, 'You are not at the event\'s place; type the arrival code.'],
      ['no position, no code', {}, 119, 'A position or the arrival code is needed to check in.'],
      ['a wrong code', { arrivalCode: arrivalCode === '000000' ? '111111' : '000000' }, 119, 'The arrival code is not right.'],
      ['outside with a wrong code', { position: north(500), accuracy: 10, arrivalCode: '12345' }, 119, 'The arrival code is not right.'],
      ['zero accuracy', { position: north(10), accuracy: 0 }, 142],
      ['negative accuracy', { position: north(10), accuracy: -3 }, 142],
      ['accuracy as text', { position: north(10), accuracy: '5' }, 142],
      ['no accuracy', { position: north(10) }, 142],
      ['latitude beyond the pole', { position: { __type: 'GeoPoint', latitude: 95, longitude: -118 }, accuracy: 5 }, 142],
      ['the null island', { position: h.geoPoint(0, 0), accuracy: 5 }, 142],
      ['a position that is no GeoPoint', { position: { latitude: 34.05, longitude: -118.24 }, accuracy: 5 }, 142],
      ['an overlong code', { arrivalCode: '1'.repeat(21) }, 142],
    ];
    for (const [what, p, code, text] of cases) {
      const answer = await far.callRaw('checkin', { ...job(id), ...p });
      assert.notEqual(answer.status, 200, what);
      assert.equal(answer.body.code, code, `${what}: ${JSON.stringify(answer.body)}`);
      if (text) assert.equal(answer.body.error, text, what);
    }
    assert.equal((await recordOf(id, far)).state, 'Accepted', 'no refusal checks in');

    const byCode = await far.call('checkin', { ...job(id), position: north(400), accuracy: 8, arrivalCode: ` ${arrivalCode} ` });
    assert.equal(byCode.checkInMethod, 'code');
    assert.equal(byCode.checkInDistance, undefined);
    const inside = await edge.call('checkin', { ...job(id), position: north(140), accuracy: 100 });
    assert.equal(inside.checkInMethod, 'position');
    assert.ok(inside.checkInDistance >= 138 && inside.checkInDistance <= 142, `distance ${inside.checkInDistance}`);
    const withoutPosition = await near.call('checkin', { ...job(id), arrivalCode });
    assert.equal(withoutPosition.checkInMethod, 'code');
  });

  it('happens once when a guard\'s calls reach all server processes at once', async () => {
    const client = await h.makeClient();
    const clientDevice = await h.makeDevice(client);
    const guard = await guardOf();
    const id = await jobWith(client, Date.now() + 10 * MINUTE, [guard]);
    const answers = await Promise.all(Array.from({ length: 8 }, (_, n) =>
      guard.callOn(n, 'checkin', { ...job(id), position: north(20 + n), accuracy: 10 })));
    assert.deepEqual(answers.map((a) => a.status).sort(), [200, 400, 400, 400, 400, 400, 400, 400]);
    assert.ok(answers.filter((a) => a.status === 400).every((a) => a.body.code === 137));
    const pushes = await pushesOf(clientDevice, 'checkedin');
    assert.equal(pushes.length, 1);
    await noMorePushes(clientDevice, 'checkedin', pushes);
  });

  it('takes the arrival code 10 times an hour at most', async () => {
    const client = await h.makeClient();
    const guard = await guardOf();
    const id = await jobWith(client, Date.now() + 10 * MINUTE, [guard]);
    const { arrivalCode } = await client.call('getattendance', job(id));
    const wrong = arrivalCode === '000000' ? '111111' : '000000';
    for (let i = 0; i < 10; i += 1) refusal(await guard.callRaw('checkin', { ...job(id), arrivalCode: wrong }), 119);
    refusal(await guard.callRaw('checkin', { ...job(id), arrivalCode }), 155,
      'Too many arrival codes tried in a short time; please try again in an hour.');
    // A position needs no code.
    assert.equal((await guard.call('checkin', { ...job(id), position: north(5), accuracy: 5 })).state, 'CheckedIn');
  });
});

describe('who sees attendance', () => {
  it('the event\'s Client all its agents and the code, a Guard its own record, nobody the position', async () => {
    const client = await h.makeClient();
    const otherClient = await h.makeClient();
    const [first, second] = [await guardOf({ firstName: 'Amara' }), await guardOf({ firstName: 'Bo' })];
    const id = await jobWith(client, Date.now() + 10 * MINUTE, [first, second]);
    const otherId = await jobWith(otherClient, Date.now() + 10 * MINUTE, [first]);
    await first.call('checkin', { ...job(id), position: north(30), accuracy: 10 });
    await second.call('checkin', { ...job(id), position: north(60), accuracy: 10 });

    const view = await client.call('getattendance', job(id));
    assert.deepEqual(view.agents.map((a) => [a.agent.objectId, a.agent.firstName, a.state]),
      [[first.id, 'Amara', 'CheckedIn'], [second.id, 'Bo', 'CheckedIn']]);
    assert.ok(view.agents.every((a) => a.checkInPosition === undefined && a.ACL === undefined));
    assert.equal(view.agents[0].agent.email, undefined);
    // The event's times come with them, for a screen a notification opened.
    assert.deepEqual(Object.keys(view.event).sort(), ['eventLength', 'eventSeconds', 'objectId']);
    assert.equal(view.event.objectId, id);

    const own = await first.call('getattendance', job(id));
    assert.equal(own.record.guard.objectId, first.id);
    assert.equal(own.arrivalCode, undefined);
    assert.equal(own.record.checkInPosition, undefined);
    refusal(await otherClient.callRaw('getattendance', job(id)), 101);
    refusal(await (await guardOf()).callRaw('getattendance', job(id)), 101);

    // The class itself, as the app's key reads it.
    const find = async (user) => (await user.raw('GET', `/classes/Attendance?where=${encodeURIComponent(JSON.stringify({
      event: { $in: [h.pointer('ClientEvent', id), h.pointer('ClientEvent', otherId)] } }))}`)).body.results;
    assert.deepEqual((await find(first)).map((r) => r.event.objectId).sort(), [id, otherId].sort());
    assert.deepEqual((await find(second)).map((r) => r.guard.objectId), [second.id]);
    assert.equal((await find(client)).length, 2);
    assert.deepEqual((await find(otherClient)).map((r) => r.event.objectId), [otherId]);
    for (const user of [first, second, client]) {
      assert.ok((await find(user)).every((r) => r.checkInPosition === undefined), 'no position');
    }
    const anonymous = await h.api.raw('GET', '/classes/Attendance');
    assert.notEqual(anonymous.status, 200, 'not without a session');
    assert.equal(anonymous.body.results, undefined);
    assert.ok((await recordOf(id, first)).checkInPosition, 'the operator sees it');
    const firstRecord = await recordOf(id, first);
    assert.equal((await second.raw('GET', `/classes/Attendance/${firstRecord.objectId}`)).body.code, 101, 'not another guard\'s record');
    assert.equal((await otherClient.raw('GET', `/classes/Attendance/${firstRecord.objectId}`)).body.code, 101);
    const near = await second.raw('GET', `/classes/Attendance?where=${encodeURIComponent(JSON.stringify({
      checkInPosition: { $nearSphere: north(30), $maxDistanceInKilometers: 1 } }))}`);
    assert.ok(!(near.body.results || []).some((r) => r.guard.objectId === first.id), 'no search by another\'s position');

    // Nobody writes records but the service.
    const record = (await find(first))[0];
    assert.notEqual((await first.raw('PUT', `/classes/Attendance/${record.objectId}`, { state: 'CheckedOut' })).status, 200);
    assert.notEqual((await client.raw('DELETE', `/classes/Attendance/${record.objectId}`)).status, 200);
    assert.notEqual((await first.raw('POST', '/classes/Attendance', { event: h.pointer('ClientEvent', id), state: 'CheckedIn' })).status, 200);
  });

  it('follows the guard\'s answer: a withdrawn place leaves no record', async () => {
    const client = await h.makeClient();
    const guard = await guardOf();
    const id = await jobWith(client, Date.now() + 30 * 60 * MINUTE, [guard]);
    assert.equal((await recordOf(id, guard)).state, 'Accepted');
    const answer = await guard.callRaw('acceptjob', { ownerId: guard.pointer, ...job(id), status: 'Cancelled', numguards: 2 });
    assert.equal(answer.body.result, 'Cancelled');
    assert.equal(await recordOf(id, guard), undefined);
    assert.deepEqual((await client.call('getattendance', job(id))).agents, []);
  });
});

describe('find a replacement', () => {
  it('releases an agent not checked in 10 minutes after the start and offers the place again', async () => {
    const client = await h.makeClient();
    const Language = freshLanguage();
    const [present, late] = [await guardOf({ Language }), await guardOf({ Language })];
    const lateDevice = await h.makeDevice(late);
    const id = await jobWith(client, Date.now() - 15 * MINUTE, [present, late], { language: Language });
    const early = await jobWith(client, Date.now() - 5 * MINUTE, [late]);
    await present.call('checkin', { ...job(id), position: north(20), accuracy: 10 });
    const next = await guardOf({ Language });
    const nextDevice = await h.makeDevice(next);
    const slower = await guardOf({ Language });

    const replace = (user, eventId, guard) => user.callRaw('findreplacement', { ...job(eventId), guard: guard.pointer });
    refusal(await replace(client, early, late), 119, 'An agent can be replaced from 10 minutes after the start until the end.');
    refusal(await replace(client, id, present), 119, 'Only an agent who has not checked in can be replaced.');
    refusal(await replace(await h.makeClient(), id, late), 101);
    refusal(await replace(late, id, late), 119, 'Only a Client may do this.');
    refusal(await replace(client, id, next), 101, 'This agent holds no place at this event.');

    const answer = await replace(client, id, late);
    assert.equal(answer.status, 200, JSON.stringify(answer.body));
    assert.deepEqual(answer.body.result, { released: true, offered: 2 });
    const record = await recordOf(id, late);
    assert.equal(record.state, 'Released');
    assert.equal(record.releaseReason, 'noShow');
    const [offer] = await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', id), guard: late.pointer });
    assert.equal(offer.answer, 'Released');
    const [fresh] = await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', id), guard: next.pointer });
    assert.equal(fresh.answer, 'Pending');

    const [told] = await pushesOf(lateDevice, 'placereleased');
    assert.equal(told.alert, 'Your place at a job has been given to another agent.');
    assert.equal(told.data.eventId, id);
    assert.equal((await pushesOf(nextDevice, 'newjob')).length, 1);
    refusal(await late.callRaw('checkin', { ...job(id), position: north(5), accuracy: 5 }), 119, 'Your place at this job was released.');
    refusal(await replace(client, id, late), 119, 'Only an agent who has not checked in can be replaced.');

    // The place goes to the first who takes it, after the start too.
    const take = (guard, eventId) => guard.callRaw('acceptreplacement', job(eventId));
    refusal(await take(await h.makeClient(), id), 119, 'Only a Guard may do this.');
    refusal(await take(await guardOf({ Language }), id), 119, 'This job was not offered to you.');
    assert.equal((await take(late, id)).body.result, 'Full', 'not the agent it was taken from');
    assert.equal((await take(next, id)).body.result, 'Accepted');
    assert.equal((await take(next, id)).body.result, 'Accepted', 'a repeat');
    assert.equal((await take(slower, id)).body.result, 'Full');
    refusal(await replace(client, id, next), 119, 'An agent can be replaced from 10 minutes after the start until the end.');
    await step(id, Date.now() + 5 * MINUTE);
    assert.equal((await recordOf(id, next)).noShowNotifiedAt, undefined, 'the replacement has its 10 minutes');
    const view = await client.call('getattendance', job(id));
    assert.deepEqual(view.agents.map((a) => [a.agent.objectId, a.state]),
      [[present.id, 'CheckedIn'], [next.id, 'Accepted'], [late.id, 'Released']]);
    assert.equal((await next.call('checkin', { ...job(id), position: north(15), accuracy: 9 })).state, 'CheckedIn');

    const coming = await jobWith(client, Date.now() + 60 * MINUTE, [], { language: Language });
    await client.call('getClosestGuards', h.offerParams({ objectId: coming, CPR: 'No', guardType: 2, language: Language, gender: 'either' }));
    refusal(await take(next, coming), 119, 'Until the start, accept the job with acceptjob.');
  });
});

describe('the accepted jobs list', () => {
  it('carries the guard\'s own attendance on each accepted job, and who checked it out', async () => {
    const client = await h.makeClient();
    const guard = await guardOf();
    const start = Date.now() + 10 * MINUTE;
    const [leaves, stays] = [await jobWith(client, start, [guard]), await jobWith(client, start + 2 * 24 * 60 * MINUTE, [guard])];
    const listed = async () => {
      const answer = await guard.call('getJobs', { ownerId: guard.pointer });
      const jobs = answer.slice(0, -3);
      return Object.fromEntries([leaves, stays].map((id) => {
        const found = jobs.find((j) => j.objectId === id);
        return [id, found && [found.attendanceState, found.checkOutBy]];
      }));
    };
    await guard.call('getattendance', job(leaves));
    await guard.call('getattendance', job(stays));
    assert.deepEqual(await listed(), { [leaves]: ['Accepted', undefined], [stays]: ['Accepted', undefined] });
    await guard.call('checkin', { ...job(leaves), position: north(10), accuracy: 10 });
    assert.deepEqual((await listed())[leaves], ['CheckedIn', undefined]);
    await step(leaves, start + 3 * 60 * MINUTE + 30 * MINUTE);
    assert.deepEqual(await listed(), { [leaves]: ['CheckedOut', 'automatic'], [stays]: ['Accepted', undefined] });
  });
});

describe('the scheduled work', () => {
  it('asks "Still coming?" once, keeps a yes, releases a no and the unanswered at 12 hours, reminds at 2 hours', async () => {
    const client = await h.makeClient();
    const Language = freshLanguage();
    const [yes, no, silent] = [await guardOf({ Language }), await guardOf({ Language }), await guardOf({ Language })];
    const devices = { yes: await h.makeDevice(yes), no: await h.makeDevice(no, 'ios'), silent: await h.makeDevice(silent) };
    // Far enough ahead that the server's own sweep, at the present, asks nothing.
    const start = Date.now() + 30 * 60 * MINUTE;
    const id = await jobWith(client, start, [yes, no, silent], { numGuards: 3, language: Language });
    const newcomer = await guardOf({ Language });
    const newcomerDevice = await h.makeDevice(newcomer);
    const HOURS = 60 * MINUTE;

    await step(id, start - 25 * HOURS);
    assert.equal((await recordOf(id, yes)).confirmAskedAt, undefined, 'not asked a day and more ahead');
    // Asked by both server processes at once, and again: one push each.
    await Promise.all([step(id, start - 23 * HOURS, 0), step(id, start - 23 * HOURS, 1)]);
    await step(id, start - 22 * HOURS);
    for (const [name, device] of Object.entries(devices)) {
      const asked = await pushesOf(device, 'stillcoming');
      assert.equal(asked.length, 1, name);
      assert.equal(asked[0].alert, 'Your job starts within 24 hours. Please confirm that you are still coming.');
      assert.equal(asked[0].data.title, 'Still coming?');
      await noMorePushes(device, 'stillcoming', asked);
    }
    refusal(await yes.callRaw('stillcoming', { ...job(id), coming: 'yes' }), 142);
    assert.equal((await yes.call('stillcoming', { ...job(id), coming: true })).confirmed, true);
    const gaveUp = await no.call('stillcoming', { ...job(id), coming: false });
    assert.deepEqual([gaveUp.state, gaveUp.releaseReason], ['Released', 'notComing']);

    await step(id, start - 13 * HOURS);
    assert.equal((await recordOf(id, silent)).state, 'Accepted', 'not released before 12 hours');
    await step(id, start - 12 * HOURS);
    const silentRecord = await recordOf(id, silent);
    assert.deepEqual([silentRecord.state, silentRecord.releaseReason], ['Released', 'unconfirmed']);
    assert.equal((await recordOf(id, yes)).state, 'Accepted');
    for (const device of [devices.no, devices.silent]) {
      const released = await pushesOf(device, 'placereleased', { count: 2 });
      assert.equal(released.length, 1, JSON.stringify(released));
    }
    const offers = await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', id) });
    assert.deepEqual(offers.map((o) => [o.guard.objectId, o.answer]).sort(),
      [[yes.id, 'Accepted'], [no.id, 'Released'], [silent.id, 'Released'], [newcomer.id, 'Pending']].sort());
    // Told of each place that opened: first by its new offer, then as one holding an open offer.
    const newJobs = await pushesOf(newcomerDevice, 'newjob', { count: 2 });
    assert.equal(newJobs.length, 2);
    await noMorePushes(newcomerDevice, 'newjob', newJobs);

    await step(id, start - 3 * HOURS);
    await step(id, start - 2 * HOURS + MINUTE);
    await step(id, start - 90 * MINUTE);
    const reminded = await pushesOf(devices.yes, 'jobreminder', { count: 2 });
    assert.deepEqual(reminded.map((m) => m.alert), ['Your job starts within 2 hours.']);
    await noMorePushes(devices.yes, 'jobreminder', reminded);
    assert.equal((await pushesOf(devices.silent, 'jobreminder', { count: 3, ms: 1000 })).length, 0, 'not to a released place');
  });

  it('tells the Client once of each agent not checked in 10 minutes after the start', async () => {
    const client = await h.makeClient();
    const clientDevice = await h.makeDevice(client);
    const [present, absent] = [await guardOf(), await guardOf()];
    const start = Date.now() + 20 * MINUTE;
    const id = await jobWith(client, start, [present, absent]);
    await present.call('checkin', { ...job(id), position: north(10), accuracy: 10 });
    const seen = await h.relayMessages(clientDevice, { count: 1 });
    const since = seen[seen.length - 1].seq;

    await step(id, start + 9 * MINUTE);
    assert.equal((await recordOf(id, absent)).noShowNotifiedAt, undefined);
    await Promise.all([step(id, start + 10 * MINUTE, 0), step(id, start + 10 * MINUTE, 1)]);
    await step(id, start + 30 * MINUTE);
    const { messages } = await h.relay(clientDevice, { since, wait: 2 });
    const told = messages.filter((m) => m.data.custom === 'noshow');
    assert.deepEqual(told.map((m) => [m.alert, m.data.guardId, m.data.eventId]),
      [['An agent has not checked in 10 minutes after the start. You can find a replacement.', absent.id, id]]);
    assert.ok((await recordOf(id, absent)).noShowNotifiedAt);
    assert.equal((await recordOf(id, present)).noShowNotifiedAt, undefined);
  });

  it('checks out an agent still checked in 30 minutes after the end, marked automatic', async () => {
    const client = await h.makeClient();
    const [stays, leaves] = [await guardOf(), await guardOf()];
    const start = Date.now() + 10 * MINUTE;
    const id = await jobWith(client, start, [stays, leaves], { eventLength: 3 });
    for (const guard of [stays, leaves]) await guard.call('checkin', { ...job(id), position: north(10), accuracy: 10 });
    const left = await leaves.call('checkout', job(id));
    const end = start + 3 * 60 * MINUTE;

    await step(id, end + 29 * MINUTE);
    assert.equal((await recordOf(id, stays)).state, 'CheckedIn');
    await step(id, end + 30 * MINUTE);
    const record = await recordOf(id, stays);
    assert.deepEqual([record.state, record.checkOutBy, record.checkedOutAt.iso],
      ['CheckedOut', 'automatic', new Date(end + 30 * MINUTE).toISOString()]);
    const untouched = await recordOf(id, leaves);
    assert.deepEqual([untouched.checkOutBy, untouched.checkedOutAt.iso], ['guard', left.checkedOutAt.iso]);
  });

  it('mails the Client once, 30 minutes after the end, each agent\'s check-in and check-out at the place', async () => {
    const client = await h.makeClient('summary');
    const [came, byCode, absent] = [await guardOf({ firstName: 'Ana' }), await guardOf({ firstName: 'Ben' }),
      await guardOf({ firstName: 'Cat' })];
    const start = Date.now() + 10 * MINUTE;
    const id = await jobWith(client, start, [came, byCode, absent],
      { eventLength: 3, numGuards: 3, timeZoneName: 'America/Los_Angeles' });
    await came.call('checkin', { ...job(id), position: north(10), accuracy: 10 });
    const { arrivalCode } = await client.call('getattendance', job(id));
    await byCode.call('checkin', { ...job(id), arrivalCode });
    await byCode.call('checkout', job(id));
    const end = start + 3 * 60 * MINUTE;

    await step(id, end + 29 * MINUTE);
    assert.equal((await h.outboxFor(client.email, { kind: 'attendancesummary', ms: 300 })).length, 0);
    // Two processes reach the moment together: one mail.
    await Promise.all([step(id, end + 30 * MINUTE, 0), step(id, end + 30 * MINUTE, 1), step(id, end + 31 * MINUTE, 0)]);
    const mails = await h.outboxFor(client.email, { kind: 'attendancesummary', ms: 2000 });
    assert.equal(mails.length, 1);
    const at = (ms) => new Intl.DateTimeFormat('en-US', { timeZone: 'America/Los_Angeles', hour: 'numeric', minute: '2-digit' })
      .format(new Date(ms));
    const line = (name) => mails[0].text.split('\n').find((l) => l.startsWith(`${name}: `)) || mails[0].text;
    assert.match(line('Ana'), /^Ana: checked in \d{1,2}:\d{2} [AP]M, checked out /);
    assert.ok(line('Ana').endsWith(`checked out ${at(end + 30 * MINUTE)} (automatically)`), line('Ana'));
    assert.match(line('Ben'), /^Ben: checked in \d{1,2}:\d{2} [AP]M \(by code\), checked out \d{1,2}:\d{2} [AP]M$/);
    assert.equal(line('Cat'), 'Cat: did not check in');
    assert.ok(mails[0].text.includes(`Confirmation: ${id}`));
  });

  it('is for the operator only, with a valid instant', async () => {
    const client = await h.makeClient();
    refusal(await client.callRaw('adminAttendanceStep', { now: Date.now() }), 119, 'Administrators only.');
    refusal(await client.callRaw('adminTodaysEvents', {}), 119, 'Administrators only.');
    refusal(await h.api.callRaw('adminAttendanceStep', { now: 'soon' }, h.master), 142);
    refusal(await h.api.callRaw('adminAttendanceStep', { now: Date.now() }, h.master), 142,
      'An instant of your own needs the events it is for.');
    for (const events of [[], 'abc', [7], ['a b'], ['x'.repeat(33)]]) {
      refusal(await h.api.callRaw('adminAttendanceStep', { now: Date.now(), events }, h.master), 142);
    }
  });

  it('at an instant of its own, touches the events it names and no other', async () => {
    const client = await h.makeClient();
    const [named, other] = [await guardOf(), await guardOf()];
    const start = Date.now() + 10 * MINUTE;
    const id = await jobWith(client, start, [named]);
    const otherId = await jobWith(client, start, [other]);
    for (const [guard, eventId] of [[named, id], [other, otherId]]) {
      await guard.call('checkin', { ...job(eventId), position: north(10), accuracy: 10 });
    }
    const end = start + 3 * 60 * MINUTE;
    const done = await step(id, end + 30 * MINUTE);
    assert.equal(done.checkedOut, 1);
    assert.equal((await recordOf(id, named)).state, 'CheckedOut');
    assert.equal((await recordOf(otherId, other)).state, 'CheckedIn', 'another event, left as it was');
  });
});

describe('the administrator\'s list of today\'s events', () => {
  it('names each agent with its state', async () => {
    const client = await h.makeClient();
    const [checkedIn, waiting] = [await guardOf({ firstName: 'Cato' }), await guardOf({ firstName: 'Dee' })];
    // Starting now: today at its place, whatever the hour.
    const id = await jobWith(client, Date.now(), [checkedIn, waiting], {
      timeZoneName: 'America/Los_Angeles', streetDetail: '200', street: 'N Spring St', city: 'Los Angeles',
    });
    await checkedIn.call('checkin', { ...job(id), arrivalCode: (await client.call('getattendance', job(id))).arrivalCode });
    const today = await h.api.call('adminTodaysEvents', {}, h.master);
    const listed = today.find((event) => event.objectId === id);
    assert.ok(listed, 'listed today');
    assert.deepEqual(listed.agents.map((a) => [a.name, a.state, a.checkInMethod]).sort(),
      [['Cato Guard', 'CheckedIn', 'code'], ['Dee Guard', 'Accepted', undefined]]);

    // The command prints the event and a line per agent.
    const { stdout } = await run(process.execPath, [path.join(__dirname, '..', 'scripts', 'admin.js'), 'today']);
    const lines = stdout.split('\n');
    const at = lines.findIndex((line) => line.includes(id));
    assert.ok(at >= 0, stdout);
    assert.match(lines[at], / {2}Pending {2}2\/2 agents {2}200 N Spring St Los Angeles$/);
    const agents = lines.slice(at + 1, at + 3).sort();
    assert.match(agents[0], /^ {4}Accepted +Dee Guard <[^>]+>$/);
    assert.match(agents[1], /^ {4}CheckedIn +Cato Guard <[^>]+> {2}in \S+ by code$/);
  });
});

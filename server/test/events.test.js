'use strict';
// A Client's bookings: service area, createEvent, getEvents, clientcancel.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('crypto');
const h = require('../testing/helpers');
const SERVICE_EVENT_FIELDS = require('../lib/serviceEventFields');

after(h.cleanup);

const SAN_DIEGO = { latitude: 32.7157, longitude: -117.1611 };

// 19:00 UTC on the 15th of the first of `months` (1 to 12) that is at
// least two days away: well inside the year ahead that can be booked, on
// any day (one fixed date a year ahead would pass that limit on some).
function nextFifteenth(months) {
  const now = new Date();
  for (let ahead = 0; ; ahead++) {
    const t = Date.UTC(now.getUTCFullYear(), now.getUTCMonth() + ahead, 15, 19);
    if (months.includes(new Date(t).getUTCMonth() + 1) && t > now.getTime() + 48 * h.HOUR) return t;
  }
}

describe('testgeo', () => {
  let client;
  before(async () => {
    client = await h.makeClient();
  });

  it('tells positions inside the service area from the rest', async () => {
    const cases = [
      ['downtown LA', h.DOWNTOWN_LA, 'inside'],
      ['Van Nuys', { latitude: 34.19, longitude: -118.45 }, 'inside'],
      ['Long Beach', { latitude: 33.77, longitude: -118.19 }, 'inside'],
      ['San Diego', SAN_DIEGO, 'outside'],
      ['New York', { latitude: 40.71, longitude: -74.0 }, 'outside'],
    ];
    for (const [label, at, expected] of cases) {
      assert.equal(await client.call('testgeo', { eventLocation: h.geoPoint(at.latitude, at.longitude) }), expected, label);
    }
  });

  it('needs a signed-in user and a GeoPoint', async () => {
    await h.refused(h.api.callRaw('testgeo', { eventLocation: h.geoPoint(34, -118.2) }));
    await h.refused(client.callRaw('testgeo', { eventLocation: { latitude: 34, longitude: -118.2 } }));
  });
});

describe('placeZone', () => {
  let client;
  before(async () => {
    client = await h.makeClient();
  });

  it('answers the zone of a position, the one createEvent stores there', async () => {
    const cases = [
      ['downtown LA', h.DOWNTOWN_LA, 'America/Los_Angeles'],
      ['New York', { latitude: 40.71, longitude: -74.0 }, 'America/New_York'],
      ['Tokyo', { latitude: 35.68, longitude: 139.77 }, 'Asia/Tokyo'],
    ];
    for (const [label, at, zone] of cases) {
      const answer = await client.call('placeZone', { location: h.geoPoint(at.latitude, at.longitude) });
      assert.deepEqual(answer, { timeZoneName: zone }, label);
    }
    const event = await h.createEvent(client);
    const stored = await h.getMaster('ClientEvent', event.objectId);
    const here = await client.call('placeZone', { location: stored.location });
    assert.equal(here.timeZoneName, stored.timeZoneName);
  });

  it('needs a signed-in user and a GeoPoint', async () => {
    await h.refused(h.api.callRaw('placeZone', { location: h.geoPoint(34, -118.2) }));
    for (const location of [{ latitude: 34, longitude: -118.2 }, h.geoPoint(91, 0), '34,-118', undefined]) {
      await h.refused(client.callRaw('placeZone', { location }));
    }
  });
});

describe('createEvent', () => {
  let client;
  let guard;
  before(async () => {
    client = await h.makeClient();
    guard = await h.makeGuard({ approved: false });
  });

  it('stores the booking with its time zone and answers its objectId', async () => {
    const event = await h.createEvent(client, { numGuards: 3, language: ['English', 'Spanish'], clientNotes: 'Gate B' });
    assert.match(event.objectId, /^[A-Za-z0-9]{10}$/);
    const stored = await h.getMaster('ClientEvent', event.objectId);
    assert.equal(stored.client.objectId, client.id);
    assert.equal(stored.status, 'Pending');
    assert.equal(stored.numGuards, 3);
    assert.deepEqual(stored.language, ['English', 'Spanish']);
    assert.equal(stored.clientNotes, 'Gate B');
    assert.ok([-25200, -28800].includes(stored.timeZone));
    assert.deepEqual(stored.ACL, { [client.id]: { read: true, write: true } });
  });

  it('takes the offset at the event\'s own instant', async () => {
    for (const [label, start, offset] of [
      ['summer', nextFifteenth([6, 7, 8]), -25200],
      ['winter', nextFifteenth([12, 1, 2]), -28800],
    ]) {
      const event = await h.createEvent(client, { start });
      assert.equal((await h.getMaster('ClientEvent', event.objectId)).timeZone, offset, label);
    }
  });

  it('refuses parameters out of the rules', async () => {
    const soon = h.startIn(5);
    const cases = [
      ['3 hours at least', { eventLength: 2 }],
      ['8 hours at most', { eventLength: 9 }],
      ['whole hours', { eventLength: 3.5 }],
      ['1 agent at least', { numGuards: 0 }],
      ['20 agents at most', { numGuards: 21 }],
      ['kind 1 to 3', { guardType: 4, baseCost: 55 }],
      ['kind 0', { guardType: 0, baseCost: 55 }],
      ['assignment 1 to 4', { jobType: 5 }],
      ['attire 1 to 4', { attire: 0 }],
      ['gender', { gender: 'any' }],
      ['CPR Yes or No', { CPR: 'yes' }],
      ['a language', { language: [] }],
      ['an offered language', { language: ['Klingon'] }],
      ['status Pending', { status: 'Cancelled' }],
      ['6 hours ahead', { start: soon }],
      ['in the past', { start: Date.now() - h.HOUR }],
      ['same instant', { eventDate: h.date(h.startIn(30)) }],
      ['inside the service area', { at: SAN_DIEGO }],
      ['a position', { location: { latitude: 34, longitude: -118.2 } }],
      ['the current rate', { baseCost: 1 }],
      ['notes are text', { clientNotes: 5 }],
      ['length is a number', { eventLength: '4' }],
    ];
    for (const [label, overrides] of cases) {
      const answer = await h.refused(client.callRaw('createEvent', h.eventParams(client, overrides)));
      assert.equal(answer.status, 400, label);
    }
  });

  it('books only for the signed-in Client', async () => {
    const other = await h.makeClient();
    await h.refused(client.callRaw('createEvent', h.eventParams(other)));
    await h.refused(guard.callRaw('createEvent', h.eventParams(guard)));
    await h.refused(h.api.callRaw('createEvent', h.eventParams(client)));
  });

  it('refuses a kind of agent that is switched off', async () => {
    const { results: [config] } = await h.api.request('GET', '/classes/orvikconfig?order=createdAt&limit=1', h.master);
    await h.api.request('PUT', `/classes/orvikconfig/${config.objectId}`, { ...h.master, body: { exec: false } });
    try {
      await h.refused(client.callRaw('createEvent', h.eventParams(client, { guardType: 2 })));
      await h.createEvent(client, { guardType: 1 });
    } finally {
      await h.api.request('PUT', `/classes/orvikconfig/${config.objectId}`, { ...h.master, body: { exec: true } });
    }
  });
});

describe('getEvents', () => {
  it('lists the caller\'s coming events soonest first, then the past and cancelled latest first, then the server time', async () => {
    const client = await h.makeClient();
    const other = await h.makeClient();
    const later = await h.createEvent(client, { start: h.startIn(48) });
    const sooner = await h.createEvent(client, { start: h.startIn(24) });
    // Past: cancelled ahead, completed, and one still Pending that the clock
    // has ended; under way: started an hour ago for three hours.
    const cancelled = await h.createEvent(client, { start: h.startIn(36) });
    await client.call('clientcancel', { eventID: h.pointer('ClientEvent', cancelled.objectId), email: client.email });
    const completed = await h.storeEvent(client, { start: h.startIn(-30), status: 'Completed' });
    const ended = await h.storeEvent(client, { start: h.startIn(-6) });
    const underWay = await h.storeEvent(client, { start: h.startIn(-1) });
    // Booked for the very same time: in the order they were booked, on
    // every call.
    const start = h.startIn(72);
    const first = await h.createEvent(client, { start });
    const second = await h.createEvent(client, { start });
    // A change to the first (a guard's acceptance does as much) moves its
    // row to the end of the table.
    await h.api.request('PUT', `/classes/ClientEvent/${first.objectId}`, { ...h.master, body: { clientNotes: 'Gate 2' } });
    await h.createEvent(other);
    const before = Date.now() / 1000;
    const list = await client.call('getEvents', { ownerId: client.pointer });
    assert.equal(list.length, 9);
    assert.deepEqual(list.slice(0, 8).map((e) => e.objectId),
      [underWay, sooner.objectId, later.objectId, first.objectId, second.objectId,
        cancelled.objectId, ended, completed]);
    assert.equal(list[0].className, 'ClientEvent');
    const { servertime } = list[8];
    assert.ok(servertime >= before - 1 && servertime <= Date.now() / 1000 + 1);
    await h.refused(client.callRaw('getEvents', { ownerId: other.pointer }));
    await h.refused(client.callRaw('getEvents', {}));
  });

  it('gives each event as the REST API gives it, every field but the service\'s own', async () => {
    const client = await h.makeClient();
    const kept = await h.createEvent(client, { start: h.startIn(30), clientNotes: 'Gate 4 ✓' });
    const cancelled = await h.createEvent(client, { start: h.startIn(60) });
    assert.equal(await client.call('clientcancel', { eventID: h.pointer('ClientEvent', cancelled.objectId), email: client.email }),
      'Cancelled');
    const list = await client.call('getEvents', { ownerId: client.pointer });
    const stored = await h.findMaster('ClientEvent', { client: client.pointer }, '&order=eventDate');
    assert.deepEqual(list.slice(0, -1).map((e) => e.objectId), [kept.objectId, cancelled.objectId]);
    const shown = (record) => Object.fromEntries(Object.entries(record).filter(([name]) => !SERVICE_EVENT_FIELDS.includes(name)));
    assert.deepEqual(list.slice(0, -1), stored.map((record) => ({ ...shown(record), __type: 'Object', className: 'ClientEvent' })));
    assert.ok(stored[0].paymentState && stored[0].paymentIntent, 'the hold is kept beside the event');
    assert.ok(list[1].cancelledAt?.iso && list[1].cancelNoticeSent === true, 'the fields a cancel adds');
  });
});

describe('clientcancel', () => {
  let client;
  before(async () => {
    client = await h.makeClient('canceller');
  });

  it('cancels, tells the accepted guards and mails the Client once', async () => {
    const accepted = await h.makeGuard({ approved: false });
    const device = await h.makeDevice(accepted);
    const event = await h.createEvent(client);
    await h.storeAcceptedOffers(event.objectId, [accepted]);
    const params = { eventID: h.pointer('ClientEvent', event.objectId), email: client.email };
    assert.equal(await client.call('clientcancel', params), 'Cancelled');
    assert.equal(await client.call('clientcancel', params), 'Cancelled', 'a retry');
    assert.equal((await h.getMaster('ClientEvent', event.objectId)).status, 'Cancelled');
    const [push] = await h.relayMessages(device);
    assert.equal(push.data.custom, 'cancelledjob');
    // The push names the job, and carries its id for the app to open it.
    assert.equal(push.data.eventId, event.objectId);
    const stored = await h.getMaster('ClientEvent', event.objectId);
    assert.equal(push.data.eventSeconds, Math.floor(new Date(stored.eventDate.iso).getTime() / 1000));
    assert.ok(push.data.where, 'the place');
    assert.ok(push.alert.startsWith(`A job you were scheduled for has been cancelled: ${push.data.where}, `), push.alert);
    assert.match(push.alert, /\d:\d\d [AP]M [A-Z]+$/, 'the start at the place');
    const mails = await h.outboxFor(client.email, { kind: 'cancellation' });
    assert.equal(mails.length, 1);
    assert.match(mails[0].text, new RegExp(event.objectId));
    assert.equal((await h.relay(device, { since: push.seq, wait: 0 })).messages.length, 0, 'one push only');
  });

  it('follows a cancel the app saved itself', async () => {
    const event = await h.createEvent(client);
    assert.equal((await client.raw('PUT', `/classes/ClientEvent/${event.objectId}`, { status: 'Cancelled' })).status, 200);
    assert.equal(await client.call('clientcancel', { eventID: h.pointer('ClientEvent', event.objectId), email: client.email }), 'Cancelled');
  });

  it('refuses what is not the caller\'s or too late', async () => {
    const other = await h.makeClient();
    const mine = await h.createEvent(client);
    const late = await h.storeEvent(client, { start: h.startIn(3) });
    const done = await h.storeEvent(client, { start: h.startIn(30), status: 'Completed' });
    const cases = [
      ['another client', other, { eventID: h.pointer('ClientEvent', mine.objectId), email: other.email }],
      ['another address', client, { eventID: h.pointer('ClientEvent', mine.objectId), email: other.email }],
      ['less than 6 hours ahead', client, { eventID: h.pointer('ClientEvent', late), email: client.email }],
      ['completed', client, { eventID: h.pointer('ClientEvent', done), email: client.email }],
      ['not a pointer', client, { eventID: mine.objectId, email: client.email }],
    ];
    for (const [label, caller, params] of cases) {
      await h.refused(caller.callRaw('clientcancel', params)).catch((e) => assert.fail(`${label}: ${e.message}`));
    }
    assert.equal((await h.getMaster('ClientEvent', mine.objectId)).status, 'Pending');
    assert.equal((await h.getMaster('ClientEvent', late)).status, 'Pending');
  });
});

describe('createEvent with an order key', () => {
  const key = () => crypto.randomBytes(18).toString('base64url');
  const withKey = (client, orderKey, overrides) => ({ ...h.eventParams(client, overrides), orderKey });
  const stored = async (client) => {
    const events = await h.findMaster('ClientEvent', { client: client.pointer });
    for (const event of events) h.trackEvent(event.objectId);
    return events;
  };

  it('answers the stored event when the same attempt comes again, its answer lost', async () => {
    const client = await h.makeClient('retry');
    const orderKey = key();
    // The first answer is dropped on the way back; the app sends the same
    // record with the same key again.
    await client.callOn(0, 'createEvent', withKey(client, orderKey));
    const again = await client.callOn(1, 'createEvent', withKey(client, orderKey));
    assert.equal(again.status, 200);
    const events = await stored(client);
    assert.equal(events.length, 1);
    assert.equal(again.body.result.objectId, events[0].objectId);
    assert.equal(events[0].orderKey, orderKey, 'the key is kept on the event');
    assert.equal(again.body.result.orderKey, undefined, 'answers leave the key out');
    // The next press of place-order is a new attempt, with a new key.
    await client.call('createEvent', withKey(client, key()));
    assert.equal((await stored(client)).length, 2);
  });

  it('makes one event when the same attempt reaches both server processes at once', async () => {
    const client = await h.makeClient('race');
    const orderKey = key();
    const answers = await Promise.all(Array.from({ length: 6 }, (_, n) => client.callOn(n, 'createEvent', withKey(client, orderKey))));
    assert.deepEqual(answers.map((a) => a.status), [200, 200, 200, 200, 200, 200]);
    const events = await stored(client);
    assert.equal(events.length, 1);
    assert.deepEqual(new Set(answers.map((a) => a.body.result.objectId)), new Set([events[0].objectId]));
  });

  it('holds one event per Client and key in the database itself', async () => {
    const client = await h.makeClient('index');
    const orderKey = key();
    await client.call('createEvent', withKey(client, orderKey));
    // Even a write that skips createEvent's checks cannot store a second one.
    const body = { ...h.eventParams(client), orderKey, ACL: { [client.id]: { read: true, write: true } } };
    const twice = await h.api.raw('POST', '/classes/ClientEvent', { master: true, body });
    assert.equal(twice.body.code, 137, JSON.stringify(twice.body));
    assert.equal((await stored(client)).length, 1);
  });

  it('never finds or shows another Client\'s event by its key', async () => {
    const first = await h.makeClient('owner');
    const other = await h.makeClient('other');
    const orderKey = key();
    const mine = await first.call('createEvent', withKey(first, orderKey));
    const theirs = await other.call('createEvent', withKey(other, orderKey));
    assert.notEqual(theirs.objectId, mine.objectId);
    assert.equal((await stored(first)).length, 1);
    assert.equal((await stored(other)).length, 1);
    // Nobody reads the key back: not the owner's list, not a query by key.
    const [listed] = await first.call('getEvents', { ownerId: first.pointer });
    assert.equal(listed.objectId, mine.objectId);
    assert.equal(listed.orderKey, undefined);
    for (const who of [first, other]) {
      const found = await who.raw('GET', `/classes/ClientEvent?where=${encodeURIComponent(JSON.stringify({ orderKey }))}`);
      assert.ok(found.status !== 200 || found.body.results.length === 0, `a query by key answered ${JSON.stringify(found.body)}`);
      const got = await who.raw('GET', `/classes/ClientEvent/${mine.objectId}`);
      if (got.status === 200) assert.equal(got.body.orderKey, undefined);
    }
  });

  it('leaves the key out of the job a guard is offered', async () => {
    const client = await h.makeClient('offered');
    const guard = await h.makeGuard({ tag: 'keyguard', at: { latitude: 34.06, longitude: -118.25 }, jobType: 3 });
    const params = withKey(client, key(), { guardType: 3 });
    const event = await client.call('createEvent', params);
    await client.call('getClosestGuards', {
      eventid: h.pointer('ClientEvent', event.objectId), eventLocation: params.location, eventCPR: '',
      eventJobType: 3, eventLang: params.language, eventGender: params.gender,
    });
    const [job] = (await guard.call('getJobs', { ownerId: guard.pointer })).filter((e) => e.objectId === event.objectId);
    assert.ok(job, 'the job is offered');
    assert.equal(job.orderKey, undefined);
    await stored(client);
  });

  it('refuses a key that is not one the app makes', async () => {
    const client = await h.makeClient('badkey');
    for (const [label, orderKey] of [['short', 'abc'], ['a number', 12345678901234567], ['quotes', `${key()}'"`], ['long', 'k'.repeat(65)]]) {
      const answer = await h.refused(client.callRaw('createEvent', withKey(client, orderKey)));
      assert.equal(answer.status, 400, label);
    }
    assert.deepEqual(await stored(client), []);
  });
});

'use strict';
// Offering jobs to guards (getClosestGuards), a Guard's list (getJobs) and
// answers (acceptjob), and the last place under a race.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('../testing/helpers');

const { NEAR, offerParams } = h;

before(h.retireStaleTestGuards);
after(h.cleanup);

const FAR = { latitude: 34.42, longitude: -119.70 };         // Santa Barbara, ~85 miles

async function offerEvent(client, overrides) {
  const params = h.eventParams(client, overrides);
  const event = await h.createEvent(client, overrides);
  const result = await client.call('getClosestGuards', offerParams({ ...params, ...event }));
  return { ...params, ...event, result };
}

function answer(guard, eventId, status, numguards = 2) {
  return guard.callRaw('acceptjob', { ownerId: guard.pointer, jobId: h.pointer('ClientEvent', eventId), status, numguards });
}

async function jobIds(guard) {
  const list = await guard.call('getJobs', { ownerId: guard.pointer });
  return list.slice(0, -3).map((job) => job.objectId);
}

describe('getClosestGuards', () => {
  it('offers the job to matching approved guards only, and notifies them', async () => {
    const client = await h.makeClient();
    const guards = {
      match: await h.makeGuard({ at: NEAR, Language: ['English', 'Spanish'] }),
      matchFemale: await h.makeGuard({ at: NEAR, Gender: 'Female', Language: ['Spanish', 'English'] }),
      tooFar: await h.makeGuard({ at: FAR, Language: ['English', 'Spanish'] }),
      otherKind: await h.makeGuard({ at: NEAR, jobType: 1, Language: ['English', 'Spanish'] }),
      noCpr: await h.makeGuard({ at: NEAR, CPR: 'No', Language: ['English', 'Spanish'] }),
      oneLanguage: await h.makeGuard({ at: NEAR, Language: ['English'] }),
      notApproved: await h.makeGuard({ at: NEAR, approved: false, Language: ['English', 'Spanish'] }),
    };
    const devices = {};
    for (const [name, guard] of Object.entries(guards)) devices[name] = await h.makeDevice(guard, name === 'match' ? 'ios' : 'android');

    // Two days ahead, on a whole minute.
    const start = Math.floor((Date.now() + 48 * 3600 * 1000) / 60000) * 60000;
    const event = await offerEvent(client, { start, CPR: 'Yes', language: ['English', 'Spanish'] });
    assert.equal(event.result.offered, 2);
    const offers = await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', event.objectId) });
    assert.deepEqual(offers.map((o) => o.guard.objectId).sort(), [guards.match.id, guards.matchFemale.id].sort());
    assert.ok(offers.every((o) => o.answer === 'Pending' && o.distanceMiles > 3 && o.distanceMiles < 10));

    const seen = {};
    for (const name of ['match', 'matchFemale']) {
      const [push] = await h.relayMessages(devices[name]);
      assert.equal(push.data.custom, 'newjob', name);
      // Which job: the alert names its place and its start at the place,
      // and the data carries them for the app, with the job's id.
      // ("Tue, Jan 8, 6:30 PM PST": the start on the clock of Los Angeles.)
      assert.match(push.alert,
        /^A new job has been posted: 200 N Spring St, Los Angeles, [A-Z][a-z]{2}, [A-Z][a-z]{2} \d{1,2}, \d{1,2}:\d{2} [AP]M P[SD]T$/);
      assert.equal(push.data.eventId, event.objectId);
      assert.equal(push.data.where, '200 N Spring St, Los Angeles');
      assert.equal(push.data.eventSeconds, start / 1000);
      assert.equal(push.data.timeZoneName, 'America/Los_Angeles');
      seen[name] = push.seq;
    }
    for (const name of ['tooFar', 'otherKind', 'noCpr', 'oneLanguage', 'notApproved']) {
      assert.deepEqual((await h.relay(devices[name], { wait: 0 })).messages, [], name);
    }

    // Asked again, it adds nobody twice and sends no second notice.
    const again = await client.call('getClosestGuards', offerParams(event));
    assert.equal(again.offered, 0);
    assert.equal((await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', event.objectId) })).length, 2);
    assert.deepEqual((await h.relay(devices.match, { since: seen.match, wait: 1 })).messages, []);
  });

  it('offers a job to the guards of its kind and of every kind above it', async () => {
    const client = await h.makeClient();
    const byKind = {
      1: await h.makeGuard({ at: NEAR, jobType: 1 }),
      2: await h.makeGuard({ at: NEAR, jobType: 2 }),
      3: await h.makeGuard({ at: NEAR, jobType: 3 }),
    };
    // [kind of the job, the kinds of guard offered it] (1 GUARD, 2 EXECUTIVE, 3 ARMED)
    const cases = [[1, [1, 2, 3]], [2, [2, 3]], [3, [3]]];
    for (const [guardType, offered] of cases) {
      const event = await offerEvent(client, { guardType, language: ['English'] });
      for (const [kind, guard] of Object.entries(byKind)) {
        assert.equal((await jobIds(guard)).includes(event.objectId), offered.includes(Number(kind)),
          `a job of kind ${guardType} to a guard of kind ${kind}`);
      }
    }
  });

  it('matches the gender asked for', async () => {
    const client = await h.makeClient();
    const woman = await h.makeGuard({ at: NEAR, Gender: 'Female' });
    const man = await h.makeGuard({ at: NEAR, Gender: 'Male' });
    await offerEvent(client, { gender: 'Female', language: ['English'] });
    assert.equal((await jobIds(woman)).length, 1);
    assert.deepEqual(await jobIds(man), []);
  });

  it('refuses another client\'s event and bad parameters', async () => {
    const client = await h.makeClient();
    const other = await h.makeClient();
    const params = h.eventParams(client);
    const event = { ...params, ...(await h.createEvent(client)) };
    await h.refused(other.callRaw('getClosestGuards', offerParams(event)));
    const cases = [
      ['eventCPR', { eventCPR: 'No' }],
      ['eventJobType range', { eventJobType: 4 }],
      ['eventJobType of the event', { eventJobType: 1 }],
      ['eventLang', { eventLang: [] }],
      ['eventGender', { eventGender: 'x' }],
      ['eventLocation', { eventLocation: [34, -118] }],
      ['eventid', { eventid: h.pointer('_User', client.id) }],
    ];
    for (const [label, overrides] of cases) {
      const refusal = await h.refused(client.callRaw('getClosestGuards', offerParams(event, overrides)));
      assert.equal(refusal.status, 400, label);
    }
  });
});

describe('getJobs and acceptjob', () => {
  let client;
  let guard;
  let event;
  before(async () => {
    client = await h.makeClient();
    guard = await h.makeGuard({ at: NEAR, jobType: 3 });
    event = await offerEvent(client, { guardType: 3, numGuards: 2 });
  });

  it('lists the offered jobs, the server time, the ids and the accepted ids', async () => {
    const before = Date.now() / 1000;
    const list = await guard.call('getJobs', { ownerId: guard.pointer });
    assert.equal(list.length, 4);
    assert.equal(list[0].objectId, event.objectId);
    assert.equal(list[0].guardType, 3);
    assert.ok(list[1].servertime >= before - 1);
    assert.deepEqual(list[2], [event.objectId]);
    assert.deepEqual(list[3], []);
  });

  it('answers Accepted, Cancelled and Declined, keeping the list in step', async () => {
    assert.equal((await answer(guard, event.objectId, 'Accepted')).body.result, 'Accepted');
    assert.equal((await answer(guard, event.objectId, 'Accepted')).body.result, 'Accepted', 'a retry takes no second place');
    let list = await guard.call('getJobs', { ownerId: guard.pointer });
    assert.deepEqual(list[list.length - 1], [event.objectId]);

    assert.equal((await answer(guard, event.objectId, 'Cancelled')).body.result, 'Cancelled');
    list = await guard.call('getJobs', { ownerId: guard.pointer });
    assert.deepEqual(list[list.length - 1], []);
    assert.deepEqual(list[list.length - 2], [event.objectId], 'still offered after a cancel');

    assert.equal((await answer(guard, event.objectId, 'Declined')).body.result, 'Declined');
    assert.deepEqual(await jobIds(guard), [], 'a declined job is not listed');
  });

  it('refuses other guards\' ids, jobs not offered and bad answers', async () => {
    const stranger = await h.makeGuard({ at: FAR, jobType: 3 });
    const cases = [
      ['another guard\'s id', guard.callRaw('acceptjob', { ownerId: stranger.pointer, jobId: h.pointer('ClientEvent', event.objectId), status: 'Accepted', numguards: 2 })],
      ['not offered', answer(stranger, event.objectId, 'Accepted')],
      ['unknown answer', answer(guard, event.objectId, 'Maybe')],
      ['numguards range', answer(guard, event.objectId, 'Accepted', 0)],
      ['a client', client.callRaw('acceptjob', { ownerId: client.pointer, jobId: h.pointer('ClientEvent', event.objectId), status: 'Accepted', numguards: 2 })],
      ['cancel without accepting', answer(stranger, event.objectId, 'Cancelled')],
    ];
    for (const [label, call] of cases) {
      const refusal = await call;
      assert.notEqual(refusal.status, 200, label);
    }
    await h.refused(guard.callRaw('getJobs', { ownerId: stranger.pointer }));
    await h.refused(client.callRaw('getJobs', { ownerId: client.pointer }));
  });

  it('a guard who loses the approval cannot accept', async () => {
    const other = await h.makeGuard({ at: NEAR, jobType: 3 });
    const fresh = await offerEvent(client, { guardType: 3 });
    assert.equal(fresh.result.offered >= 1, true);
    await other.raw('PUT', `/users/${other.id}`, { Suit: 'No' });
    assert.notEqual((await answer(other, fresh.objectId, 'Accepted')).status, 200);
  });

  it('answers Full for a cancelled event', async () => {
    const other = await offerEvent(client, { guardType: 3 });
    await client.call('clientcancel', { eventID: h.pointer('ClientEvent', other.objectId), email: client.email });
    assert.equal((await answer(guard, other.objectId, 'Accepted')).body.result, 'Full');
  });
});

describe('the last places', () => {
  it('go to exactly numGuards of many guards accepting at once', async () => {
    const client = await h.makeClient();
    const crowd = await Promise.all(Array.from({ length: 12 }, () => h.makeGuard({ at: NEAR, jobType: 1, Language: ['English', 'Tagalog'] })));
    for (const round of [1, 2, 3]) {
      // (Noon on days apart in Los Angeles: a guard takes one job a day.)
      const event = await offerEvent(client, { guardType: 1, numGuards: 3, language: ['Tagalog'], start: h.losAngelesAt(round + 1, 12) });
      assert.ok(event.result.offered >= crowd.length);
      const answers = await Promise.all(crowd.map((g) => answer(g, event.objectId, 'Accepted', 3)));
      const results = answers.map((a) => a.body.result);
      assert.equal(results.filter((r) => r === 'Accepted').length, 3, `round ${round}: ${results}`);
      assert.equal(results.filter((r) => r === 'Full').length, crowd.length - 3, `round ${round}`);
      const accepted = await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', event.objectId), answer: 'Accepted' });
      assert.equal(accepted.length, 3);

      if (round === 3) {
        // A place given back goes to exactly one of the others.
        const winner = crowd.find((g, i) => results[i] === 'Accepted');
        const losers = crowd.filter((g, i) => results[i] === 'Full');
        const [released, ...retries] = await Promise.all([
          answer(winner, event.objectId, 'Cancelled', 3),
          ...losers.map((g) => answer(g, event.objectId, 'Accepted', 3)),
        ]);
        assert.equal(released.body.result, 'Cancelled');
        const wins = retries.filter((r) => r.body.result === 'Accepted').length;
        assert.ok(wins <= 1, `${wins} guards took one place`);
        const now = await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', event.objectId), answer: 'Accepted' });
        assert.equal(now.length, 2 + wins);
      }
    }
  });
});

describe('the very last place', () => {
  it('goes to exactly one of 20 guards accepting it at once', async () => {
    const client = await h.makeClient();
    const crowd = await Promise.all(Array.from({ length: 21 }, () => h.makeGuard({ at: NEAR, jobType: 1, Language: ['English', 'Armenian'] })));
    const event = await offerEvent(client, { guardType: 1, numGuards: 2, language: ['Armenian'], start: h.startIn(30) });
    assert.equal((await answer(crowd[0], event.objectId, 'Accepted', 2)).body.result, 'Accepted');
    const answers = await Promise.all(crowd.slice(1).map((g) => answer(g, event.objectId, 'Accepted', 2)));
    const results = answers.map((a) => a.body.result);
    assert.equal(results.filter((r) => r === 'Accepted').length, 1, `${results}`);
    assert.equal(results.filter((r) => r === 'Full').length, 19);
    const accepted = await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', event.objectId), answer: 'Accepted' });
    assert.equal(accepted.length, 2);
  });
});

describe('one job a day', () => {
  // Wall-clock times in Los Angeles: 23:30 and 05:00 the next day fall on
  // one UTC day but two local ones (and a 4-hour job from 23:30 is over
  // by then: overlapping hours are refused too).
  const { losAngelesAt } = h;

  it('refuses a second job on the same day at the place and at home, and frees the day on withdrawal', async () => {
    const client = await h.makeClient();
    const guard = await h.makeGuard({ at: NEAR, jobType: 1, Language: ['English', 'Farsi'] });
    const offer = (start) => offerEvent(client, { guardType: 1, numGuards: 2, language: ['Farsi'], start });
    const afternoon = await offer(losAngelesAt(3, 16, 0));
    const lateNight = await offer(losAngelesAt(3, 23, 30));
    const nextDay = await offer(losAngelesAt(4, 5, 0));

    assert.equal((await answer(guard, afternoon.objectId, 'Accepted')).body.result, 'Accepted');
    assert.equal((await answer(guard, lateNight.objectId, 'Accepted')).body.result, 'Full', 'the same day');
    assert.equal((await answer(guard, nextDay.objectId, 'Accepted')).body.result, 'Accepted', 'the next day');

    // A withdrawal frees the day; a job its client cancelled holds it no more.
    assert.equal((await answer(guard, afternoon.objectId, 'Cancelled')).body.result, 'Cancelled');
    assert.equal((await answer(guard, lateNight.objectId, 'Accepted')).body.result, 'Accepted', 'the day freed');
    await client.call('clientcancel', { eventID: h.pointer('ClientEvent', nextDay.objectId), email: client.email });
    const morning = await offer(losAngelesAt(4, 10, 0));
    assert.equal((await answer(guard, morning.objectId, 'Accepted')).body.result, 'Accepted', 'the cancelled job holds no day');
  });
});


'use strict';
// Orders the app left half way, finished by the backend ("adminFinishOrders"
// runs the sweep's round for a given instant): offered once and mailed
// once whichever step the app stopped at, the app's late calls changing
// nothing, and never finished twice by two server processes at once.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('../testing/helpers');

before(h.retireStaleTestGuards);
after(h.cleanup);

const MINUTE = 60 * 1000;
const LATER = () => Date.now() + 2 * MINUTE;   // past the grace of an event made just now

const finish = (now, api = h.api) => api.call('adminFinishOrders', { now }, h.master);

async function offersOf(eventId) {
  return h.findMaster('JobOffer', { event: h.pointer('ClientEvent', eventId) });
}

// The guards offered the event, each once: a guard offered twice would
// show twice.
async function offeredGuards(eventId) {
  return (await offersOf(eventId)).map((offer) => offer.guard.objectId).sort();
}

async function orderMails(client, { count = 1 } = {}) {
  return h.outboxFor(client.email, { kind: 'order', count, ms: count > 1 ? 1500 : 5000 });
}

// An order placed by a new Client, its app stopped after `steps` of its
// three calls.
async function abandonedOrder(steps) {
  const client = await h.makeClient('finish');
  const params = h.eventParams(client);
  const event = { ...params, ...(await h.createEvent(client)) };
  if (steps >= 2) await client.call('getClosestGuards', h.offerParams(event));
  if (steps >= 3) await client.call('ordercreated', { confirm: event.objectId, email: client.email });
  return { client, event };
}

describe('orders the app left half way', () => {
  let guard;
  before(async () => {
    guard = await h.makeGuard({ tag: 'finish-guard', at: h.NEAR });
  });

  it('ends offered once with one mail whichever step the app stopped at', async () => {
    for (const [label, steps] of [['after createEvent', 1], ['after getClosestGuards', 2], ['after ordercreated', 3]]) {
      const { client, event } = await abandonedOrder(steps);
      const offeredBefore = await offeredGuards(event.objectId);

      // Within the grace the app may still be at it: left alone.
      assert.ok(!(await finish(Date.now())).includes(event.objectId), `${label}: left alone within the grace`);
      assert.deepEqual(await offeredGuards(event.objectId), offeredBefore, label);

      const finished = await finish(LATER());
      assert.equal(finished.includes(event.objectId), steps < 3, `${label}: finished by the backend`);
      const offered = await offeredGuards(event.objectId);
      assert.ok(offered.includes(guard.id), `${label}: the matching guard is offered the job`);
      assert.equal(new Set(offered).size, offered.length, `${label}: no guard offered twice`);
      const stored = await h.getMaster('ClientEvent', event.objectId);
      assert.ok(stored.offeredAt && stored.orderMailedAt, label);
      assert.equal((await orderMails(client, { count: 2 })).length, 1, `${label}: one mail`);

      // The app's calls coming late, and the next round, change nothing.
      assert.equal((await client.call('getClosestGuards', h.offerParams(event))).offered, 0, label);
      assert.equal(await client.call('ordercreated', { confirm: event.objectId, email: client.email }), 'already sent', label);
      assert.ok(!(await finish(LATER())).includes(event.objectId), label);
      assert.deepEqual(await offeredGuards(event.objectId), offered, label);
      assert.equal((await orderMails(client, { count: 2 })).length, 1, `${label}: still one mail`);
    }
  });

  it('leaves cancelled and started events alone, and offers an event no guard matches once', async () => {
    const cancelled = await abandonedOrder(1);
    await cancelled.client.call('clientcancel', { eventID: h.pointer('ClientEvent', cancelled.event.objectId), email: cancelled.client.email });
    // An event of a language no guard speaks (stored directly: the app
    // offers only languages some guard may speak).
    const client = await h.makeClient('finish');
    const unmatched = await h.storeEvent(client, { start: h.startIn(24), language: ['Klingon'] });

    const finished = await finish(LATER());
    assert.ok(!finished.includes(cancelled.event.objectId), 'a cancelled event');
    assert.deepEqual(await offersOf(cancelled.event.objectId), []);
    assert.equal((await orderMails(cancelled.client, { count: 1 })).filter((m) => m.subject.includes(cancelled.event.objectId)).length, 0);

    assert.ok(finished.includes(unmatched), 'an event no guard matches');
    assert.deepEqual(await offersOf(unmatched), []);
    assert.ok((await h.getMaster('ClientEvent', unmatched)).offeredAt);
    assert.ok(!(await finish(LATER())).includes(unmatched), 'offered once, even to nobody');

    // Past its start it is no order to finish any more.
    const started = await h.storeEvent(client, { start: Date.now() + MINUTE });
    assert.ok(!(await finish(Date.now() + 3 * MINUTE)).includes(started));
    assert.deepEqual(await offersOf(started), []);
  });

  it('is finished by one server process when both run their round at once', async () => {
    const orders = [];
    for (let i = 0; i < 3; i++) orders.push(await abandonedOrder(1));
    const now = LATER();
    const rounds = await Promise.all(h.processApis.concat(h.processApis).map((api) => finish(now, api)));
    const ids = orders.map((order) => order.event.objectId);
    for (const id of ids) {
      assert.equal(rounds.flat().filter((finished) => finished === id).length, 1, `${id} finished once`);
      const offered = await offeredGuards(id);
      assert.ok(offered.includes(guard.id));
      assert.equal(new Set(offered).size, offered.length);
    }
    for (const { client } of orders) assert.equal((await orderMails(client, { count: 2 })).length, 1);
  });

  it('is for the administrator only', async () => {
    const client = await h.makeClient();
    const cases = [
      [client.callRaw('adminFinishOrders', { now: Date.now() }), 119],
      [h.api.callRaw('adminFinishOrders', { now: 'soon' }, h.master), 142],
    ];
    for (const [answer, code] of cases) assert.equal((await answer).body.code, code);
  });
});

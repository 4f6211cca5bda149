'use strict';
// After an event: completion, getGuards and sendratings.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('../testing/helpers');

after(h.cleanup);

describe('completion', () => {
  it('marks pending events Completed once their end has passed, and only those', async () => {
    const client = await h.makeClient();
    const ended = await h.storeEvent(client, { start: Date.now() - 5 * h.HOUR, eventLength: 4 });
    const running = await h.storeEvent(client, { start: Date.now() - 2 * h.HOUR, eventLength: 4 });
    const cancelled = await h.storeEvent(client, { start: Date.now() - 9 * h.HOUR, status: 'Cancelled' });
    const future = await h.storeEvent(client, { start: h.startIn(24) });
    const ids = await h.api.call('adminCompleteEvents', { ids: [ended, running, cancelled, future] }, h.master);
    // The periodic sweep may have come first and completed the ended one.
    assert.ok(ids.length <= 1 && ids.every((id) => id === ended), JSON.stringify(ids));
    const statuses = await Promise.all([ended, running, cancelled, future].map(async (id) => (await h.getMaster('ClientEvent', id)).status));
    assert.deepEqual(statuses, ['Completed', 'Pending', 'Cancelled', 'Pending']);
  });

  it('the periodic sweep completes events by itself', async () => {
    const client = await h.makeClient();
    const ended = await h.storeEvent(client, { start: Date.now() - 4 * h.HOUR, eventLength: 3 });
    const every = Number(h.settings.COMPLETION_INTERVAL_SECONDS) || 60;
    const deadline = Date.now() + (every + 10) * 1000;
    let status;
    while (Date.now() < deadline && (status = (await h.getMaster('ClientEvent', ended)).status) !== 'Completed') {
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
    assert.equal(status, 'Completed');
  });

  it('is an administrator\'s function only', async () => {
    const client = await h.makeClient();
    await h.refused(client.callRaw('adminCompleteEvents', {}));
    await h.refused(client.callRaw('adminApproveGuard', { email: client.email }));
  });
});

describe('getEvents on the rating list', () => {
  it('counts the guards who worked each completed event, none for one nobody worked', async () => {
    const client = await h.makeClient();
    const guards = [await h.makeGuard({ approved: false }), await h.makeGuard({ approved: false })];
    const worked = await h.storeEvent(client, { start: Date.now() - 30 * h.HOUR, eventLength: 3, status: 'Completed' });
    await h.storeAcceptedOffers(worked, guards);
    const nobody = await h.storeEvent(client, { start: Date.now() - 20 * h.HOUR, eventLength: 3, status: 'Completed' });
    const coming = await h.storeEvent(client, { start: h.startIn(24) });
    await h.storeAcceptedOffers(coming, [guards[0]]);
    const list = await client.call('getEvents', { ownerId: client.pointer });
    const byId = new Map(list.slice(0, -1).map((event) => [event.objectId, event]));
    assert.equal(byId.get(worked).guardsWorked, 2);
    assert.equal(byId.get(nobody).guardsWorked, 0);
    assert.equal(byId.get(coming).guardsWorked, undefined, 'only a completed event is counted');
  });
});

describe('getGuards and sendratings', () => {
  let client;
  let guards;
  let eventId;
  before(async () => {
    client = await h.makeClient();
    guards = [await h.makeGuard({ approved: false }), await h.makeGuard({ approved: false })];
    // Under way (the periodic sweep leaves it alone) until it is ended below.
    eventId = await h.storeEvent(client, { start: Date.now() - 2 * h.HOUR, eventLength: 3 });
    await h.storeAcceptedOffers(eventId, guards);
  });

  const rate = (caller, guard, rating, id = eventId) =>
    caller.callRaw('sendratings', { jobId: h.pointer('ClientEvent', id), guard: guard.pointer, rating });

  it('getGuards lists the event\'s guards to its Client only', async () => {
    const list = await client.call('getGuards', { jobId: h.pointer('ClientEvent', eventId) });
    assert.deepEqual(list.map((g) => g.objectId), guards.map((g) => g.id), 'in the order they took their places');
    assert.ok(list.every((g) => g.email === undefined && g.username === undefined), 'no private fields');
    const other = await h.makeClient();
    await h.refused(other.callRaw('getGuards', { jobId: h.pointer('ClientEvent', eventId) }));
  });

  it('refuses ratings before the event is completed', async () => {
    await h.refused(rate(client, guards[0], 5));
    await h.api.call('adminCompleteEvents', { ids: [eventId], force: true }, h.master);
    assert.equal((await h.getMaster('ClientEvent', eventId)).status, 'Completed');
  });

  it('updates the guard\'s figures, once per guard and event', async () => {
    assert.equal((await rate(client, guards[0], 4)).status, 200);
    let stored = await h.getMaster('_User', guards[0].id);
    assert.deepEqual([stored.totalstars, stored.totalratings, stored.guardRating], [4, 1, 4]);
    assert.notEqual((await rate(client, guards[0], 5)).status, 200, 'twice');
    // A second event of the same guard adds to the figures.
    const second = await h.storeEvent(client, { start: Date.now() - 10 * h.HOUR, eventLength: 3, status: 'Completed' });
    await h.storeAcceptedOffers(second, [guards[0]]);
    assert.equal((await rate(client, guards[0], 5, second)).status, 200);
    stored = await h.getMaster('_User', guards[0].id);
    assert.deepEqual([stored.totalstars, stored.totalratings, stored.guardRating], [9, 2, 4.5]);
  });

  it('refuses a repeated rating with its own code, and marks the event once every guard is rated', async () => {
    const repeat = await rate(client, guards[0], 3);
    assert.equal(repeat.status, 400);
    assert.equal(repeat.body.code, 137);
    assert.equal((await h.getMaster('ClientEvent', eventId)).status, 'Completed', 'one of two guards rated');
  });

  it('counts parallel ratings of one guard exactly once', async () => {
    const answers = await Promise.all(Array.from({ length: 6 }, () => rate(client, guards[1], 3)));
    assert.equal(answers.filter((a) => a.status === 200).length, 1);
    const stored = await h.getMaster('_User', guards[1].id);
    assert.deepEqual([stored.totalstars, stored.totalratings], [3, 1]);
    assert.equal((await h.getMaster('ClientEvent', eventId)).status, 'CompletedWithRating', 'both guards rated');
    const late = await rate(client, guards[0], 5);
    assert.equal(late.body.code, 137, 'a fully rated event still tells a repeat apart');
  });

  it('refuses bad ratings and callers', async () => {
    const stranger = await h.makeClient();
    const notThere = await h.makeGuard({ approved: false });
    const cases = [
      ['0 stars', rate(client, guards[0], 0)],
      ['6 stars', rate(client, guards[0], 6)],
      ['half stars', rate(client, guards[0], 3.5)],
      ['text', rate(client, guards[0], '5')],
      ['another client', rate(stranger, guards[0], 5)],
      ['a guard', rate(guards[0], guards[0], 5)],
      ['a guard not at the event', rate(client, notThere, 5)],
    ];
    for (const [label, call] of cases) assert.notEqual((await call).status, 200, label);
    assert.equal((await h.getMaster('_User', notThere.id)).totalratings, 0);
  });
});

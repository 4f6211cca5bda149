'use strict';
// Who may read and write what, directly over REST.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('../testing/helpers');

after(h.cleanup);

describe('a user\'s own record', () => {
  let guard;
  let other;
  before(async () => {
    guard = await h.makeGuard({ approved: false });
    other = await h.makeClient();
  });

  it('refuses the service\'s own fields to a Guard', async () => {
    const cases = [
      { Approved: true },
      { guardRating: 5 },
      { totalstars: 50 },
      { totalratings: 10 },
      { welcomedAt: h.date(Date.now()) },
      { UserType: 'Client' },
      { stripecustomer: 'cus_someoneelse' },
    ];
    for (const body of cases) {
      const answer = await guard.raw('PUT', `/users/${guard.id}`, body);
      assert.equal(answer.status, 400, JSON.stringify(body));
      assert.equal(answer.body.code, 119, JSON.stringify(body));
    }
    const stored = await h.getMaster('_User', guard.id);
    assert.equal(stored.Approved, false);
    assert.equal(stored.guardRating, 0);
    assert.equal(stored.UserType, 'Guard');
  });

  it('lets a Guard write its answers and Approved false', async () => {
    const answer = await guard.raw('PUT', `/users/${guard.id}`, { Approved: false, Suit: 'No', Language: ['English', 'Korean'] });
    assert.equal(answer.status, 200);
  });

  it('refuses a sign-up that claims approval or ratings', async () => {
    for (const extra of [{ Approved: true }, { guardRating: 4.5 }, { totalratings: 3 }]) {
      const email = h.uniqueEmail('cheat');
      const answer = await h.api.raw('POST', '/users', { body: { username: email, email, password: 'pw-123456', UserType: 'Guard', ...extra } });
      assert.equal(answer.status, 400, JSON.stringify(extra));
    }
  });

  it('withdraws the approval when an approved Guard changes answers', async () => {
    const approved = await h.makeGuard();
    assert.equal((await h.getMaster('_User', approved.id)).Approved, true);
    assert.equal((await approved.raw('PUT', `/users/${approved.id}`, { Approved: true })).status, 200, 'unchanged true is no change');
    assert.equal((await approved.raw('PUT', `/users/${approved.id}`, { CPR: 'No' })).status, 200);
    assert.equal((await h.getMaster('_User', approved.id)).Approved, false);
  });

  it('keeps other users\' records private', async () => {
    assert.equal((await other.raw('GET', `/users/${guard.id}`)).status, 404);
    const { body } = await other.raw('GET', '/users');
    assert.deepEqual(body.results.map((u) => u.objectId), [other.id]);
    assert.notEqual((await other.raw('PUT', `/users/${guard.id}`, { firstName: 'Mallory' })).status, 200);
    assert.equal((await h.getMaster('_User', guard.id)).firstName, 'Test');
  });
});

describe('events', () => {
  let owner;
  let stranger;
  let guard;
  let eventId;
  before(async () => {
    owner = await h.makeClient('owner');
    stranger = await h.makeClient('stranger');
    guard = await h.makeGuard({ approved: false });
    eventId = (await h.createEvent(owner)).objectId;
  });

  it('are readable by their Client only', async () => {
    assert.equal((await owner.raw('GET', `/classes/ClientEvent/${eventId}`)).status, 200);
    for (const user of [stranger, guard]) {
      assert.equal((await user.raw('GET', `/classes/ClientEvent/${eventId}`)).status, 404);
      const { body } = await user.raw('GET', '/classes/ClientEvent');
      assert.deepEqual(body.results, []);
    }
    const anonymous = await h.api.raw('GET', `/classes/ClientEvent/${eventId}`);
    assert.equal(anonymous.status, 404);
    assert.equal(anonymous.body.error, 'Permission denied', 'without a session');
  });

  it('cannot be created, deleted or cancelled by anyone but through the rules', async () => {
    const create = await owner.raw('POST', '/classes/ClientEvent', { client: owner.pointer, status: 'Pending' });
    assert.notEqual(create.status, 201);
    assert.notEqual((await owner.raw('DELETE', `/classes/ClientEvent/${eventId}`)).status, 200);
    assert.equal((await stranger.raw('PUT', `/classes/ClientEvent/${eventId}`, { status: 'Cancelled' })).status, 404);
    assert.equal((await h.getMaster('ClientEvent', eventId)).status, 'Pending');
  });

  it('may change only from Pending to Cancelled more than 6 hours ahead', async () => {
    const far = h.startIn(7);
    const near = h.startIn(5);
    const cases = [
      ['cancel, 7 h ahead', { start: far }, { status: 'Cancelled' }, 200],
      ['cancel, 5 h ahead', { start: near }, { status: 'Cancelled' }, 400],
      ['back to Pending', { start: far, status: 'Cancelled' }, { status: 'Pending' }, 400],
      ['cancel a completed one', { start: far, status: 'Completed' }, { status: 'Cancelled' }, 400],
      ['mark completed', { start: far }, { status: 'Completed' }, 400],
      ['change the size', { start: far }, { numGuards: 20 }, 400],
      ['cancel and change the price', { start: far }, { status: 'Cancelled', baseCost: 1 }, 400],
    ];
    for (const [label, stored, change, status] of cases) {
      const id = await h.storeEvent(owner, stored);
      const answer = await owner.raw('PUT', `/classes/ClientEvent/${id}`, change);
      assert.equal(answer.status, status, label);
      const after = await h.getMaster('ClientEvent', id);
      assert.equal(after.status, status === 200 ? change.status : stored.status ?? 'Pending', label);
    }
  });
});

describe('start-up and internal classes', () => {
  let client;
  before(async () => {
    client = await h.makeClient();
  });

  for (const className of ['questions', 'catchment', 'promotions', 'orvikconfig']) {
    it(`${className} is readable, never writable`, async () => {
      const { status, body } = await client.raw('GET', `/classes/${className}?limit=1`);
      assert.equal(status, 200);
      assert.equal(body.results.length, 1);
      const id = body.results[0].objectId;
      assert.equal((await h.api.raw('GET', `/classes/${className}`)).status, 200, 'without a session too');
      assert.equal((await client.raw('POST', `/classes/${className}`, {})).status, 400);
      assert.equal((await client.raw('PUT', `/classes/${className}/${id}`, { x: 1 })).status, 400);
      assert.equal((await client.raw('DELETE', `/classes/${className}/${id}`)).status, 400);
    });
  }

  for (const className of ['JobOffer', 'Rating']) {
    it(`${className} is closed to users`, async () => {
      assert.equal((await client.raw('GET', `/classes/${className}`)).status, 400);
      assert.equal((await client.raw('POST', `/classes/${className}`, {})).status, 400);
    });
  }

  it('an app key alone cannot make classes or use the master key\'s routes', async () => {
    assert.equal((await client.raw('POST', '/classes/NewClass', { a: 1 })).status, 400);
    assert.equal((await client.raw('GET', '/schemas')).status, 403);
  });
});

describe('installations', () => {
  it('link only to the signed-in user', async () => {
    const owner = await h.makeClient();
    const stranger = await h.makeClient();
    const body = { deviceType: 'ios', deviceToken: `test-${Date.now()}`, badge: 0, user: owner.pointer };
    assert.equal((await stranger.raw('POST', '/installations', body)).status, 400);
    assert.equal((await h.api.raw('POST', '/installations', { body })).status, 400);
    assert.equal((await owner.raw('POST', '/installations', body)).status, 201);
    const unlinked = { deviceType: 'android', deviceToken: `test-u${Date.now()}`, pushType: 'gcm', GCMSenderId: '123456789012' };
    assert.equal((await h.api.raw('POST', '/installations', { body: unlinked })).status, 201, 'without a user at first');
  });

  it('a file named without its address, anywhere in a record, does not harm the server', async () => {
    const file = { __type: 'File', name: 'nothing.png' };
    const body = { deviceType: 'ios', deviceToken: `test-f${Date.now()}`, picture: file, more: [file], deep: { file } };
    await h.api.raw('POST', '/installations', { body });
    const client = await h.makeClient();
    await client.raw('PUT', `/users/${client.id}`, { userPhoto: file, stack: [file] });
    assert.equal((await h.api.raw('GET', '/health')).status, 200);
  });
});

'use strict';
// The pushes a request promises (the "newjob" of "getClosestGuards") are
// queued in PostgreSQL with the offers and sent after the answer: every
// offered guard's devices get theirs, whichever server process answered,
// with the badge counted up; a queued push that no process sent (its sender
// died) goes out on a later drain; a failed hand-over is kept and retried;
// one made again after its process died past the relay's commit reaches
// the device once.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Pool } = require('pg');
const h = require('../testing/helpers');

const { NEAR, offerParams } = h;
const { databaseURI } = require('../lib/runtime');
const { PushOutbox, TABLE } = require('../lib/pushOutbox');
const { PushRelay } = require('../lib/pushRelay');

before(h.retireStaleTestGuards);
after(h.cleanup);

describe('pushes of new offers', () => {
  let db;
  before(() => {
    db = new Pool({ connectionString: databaseURI(h.settings), max: 2 });
  });
  after(() => db.end());

  it('reach every offered guard after the answer, from every server process', async () => {
    // Two orders on each process: a Client of its own for each pair, as one
    // Client may place only so many orders in an hour.
    const clients = [];
    for (let i = 0; i < h.processApis.length; i += 1) clients.push(await h.makeClient());
    // Guards of a kind and language nobody else in the tests books.
    const guards = [];
    for (let i = 0; i < 4; i += 1) {
      const guard = await h.makeGuard({ at: NEAR, jobType: 1, CPR: 'No', Language: ['Mandarin'] });
      guards.push({ guard, device: await h.makeDevice(guard, i % 2 ? 'ios' : 'android') });
    }
    const seen = new Map(guards.map(({ device }) => [device, []]));
    for (let n = 0; n < h.processApis.length * 2; n += 1) {
      const client = clients[n % clients.length];
      const overrides = { guardType: 1, CPR: 'No', language: ['Mandarin'] };
      const event = { ...h.eventParams(client, overrides), ...(await h.createEvent(client, overrides)) };
      const answer = await client.callOn(n, 'getClosestGuards', offerParams(event));
      assert.equal(answer.status, 200, JSON.stringify(answer.body));
      assert.deepEqual(answer.body.result, { offered: guards.length, total: guards.length });
      // The offers exist when it answers.
      const offers = await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', event.objectId) });
      assert.equal(offers.length, guards.length);

      for (const { device } of guards) {
        const before = seen.get(device);
        const since = before.length ? before[before.length - 1].seq : 0;
        const [push, ...more] = (await h.relay(device, { since, wait: 10 })).messages;
        assert.ok(push, `process ${n % h.processApis.length}: no push for ${device}`);
        assert.deepEqual(more, [], 'one push an offer');
        assert.equal(push.data.custom, 'newjob');
        assert.equal(push.data.title, 'Job Notification');
        assert.match(push.alert, /^A new job has been posted: /);
        assert.equal(push.data.badge, before.length + 1, 'the badge counts up');
        before.push(push);
      }
    }
    const { rows } = await db.query(`SELECT count(*)::int AS n FROM ${TABLE} WHERE $1 = ANY(user_ids)`, [guards[0].guard.id]);
    assert.equal(rows[0].n, 0, 'nothing is left in the queue');
  });

  it('sends a push left in the queue by a process that stopped', async () => {
    const guard = await h.makeGuard({ at: NEAR, jobType: 1, CPR: 'No', Language: ['Mandarin'] });
    const device = await h.makeDevice(guard);
    // Queued without waking anybody, as a sender that died after its commit.
    await db.query(`INSERT INTO ${TABLE} (data, user_ids) VALUES ($1, $2)`,
      [JSON.stringify({ custom: 'newjob', title: 'Job Notification', alert: 'A new job has been posted', sound: 'default' }),
        [guard.id]]);
    const [push] = await h.relayMessages(device, { ms: 15000 });
    assert.equal(push?.data.custom, 'newjob');
    assert.equal(push.data.badge, 1);
  });
});

describe('the push outbox', () => {
  // An outbox of its own, with a relay that fails when told to.
  const table = `app_push_outbox_test_${process.pid}`;
  let outbox;
  let failing = true;
  const delivered = [];
  const relay = {
    record(data, devices) {
      if (failing) throw new Error('relay down');
      delivered.push({ data, devices });
    },
  };

  before(async () => {
    outbox = new PushOutbox({ connectionString: databaseURI(h.settings), relay, table, pollSeconds: 3600 });
    await outbox.ensureTable();
  });
  after(async () => {
    await outbox.pool.query(`DROP TABLE IF EXISTS ${table}`);
    await outbox.stop();
  });

  it('keeps a push the relay refused and sends it on a later try', async () => {
    const guard = await h.makeGuard({ at: NEAR, approved: false });
    const device = await h.makeDevice(guard);
    await outbox.queue({ custom: 'guardapprove', title: 'Approved!' }, [guard.id, guard.id]);

    assert.equal(await outbox.sendOne(), true);
    const { rows: [kept] } = await outbox.pool.query(`SELECT attempts, next_at > now() AS later FROM ${table}`);
    assert.deepEqual(kept, { attempts: 1, later: true });
    assert.equal(await outbox.sendOne(), false, 'not before its time');
    // The failed try counted no badge up.
    const [installation] = await h.findMaster('_Installation', { deviceToken: device });
    assert.equal(installation.badge ?? 0, 0);

    failing = false;
    await outbox.pool.query(`UPDATE ${table} SET next_at = now()`);
    assert.equal(await outbox.sendOne(), true);
    assert.deepEqual(delivered, [{
      data: { custom: 'guardapprove', title: 'Approved!', badge: 1 },
      devices: [{
        deviceToken: device, deviceType: 'android',
        ...(installation.installationId ? { installationId: installation.installationId } : {}),
        userId: guard.id, badge: 1,
      }],
    }]);
    const { rows } = await outbox.pool.query(`SELECT count(*)::int AS n FROM ${table}`);
    assert.equal(rows[0].n, 0);
  });

  it('hands each push to one drain only, with several at once', async () => {
    delivered.length = 0;
    const guard = await h.makeGuard({ at: NEAR, approved: false });
    await h.makeDevice(guard);
    for (let i = 0; i < 5; i += 1) await outbox.queue({ custom: 'newjob', n: i }, [guard.id]);
    const others = [1, 2].map(() => new PushOutbox({ connectionString: databaseURI(h.settings), relay, table, pollSeconds: 3600 }));
    try {
      await Promise.all([outbox, ...others].map(async (each) => { while (await each.sendOne()) { /* next */ } }));
    } finally {
      await Promise.all(others.map((each) => each.stop()));
    }
    assert.deepEqual(delivered.map((push) => push.data.n).sort(), [0, 1, 2, 3, 4]);
    assert.deepEqual(delivered.map((push) => push.data.badge).sort(), [1, 2, 3, 4, 5]);
  });

  it('records a hand-over made again once, after its process died past the relay\'s commit', async () => {
    const prefix = `app_relay_test_outbox_${process.pid}`;
    const store = new PushRelay({ connectionString: databaseURI(h.settings), prefix, pollSeconds: 3600 });
    await store.ensureTables();
    // The relay records, then the process "dies" before the row's deletion.
    let dies = true;
    const dying = {
      async record(data, devices, options) {
        await store.record(data, devices, options);
        if (dies) throw new Error('process gone');
      },
    };
    const own = new PushOutbox({ connectionString: databaseURI(h.settings), relay: dying, table, pollSeconds: 3600 });
    try {
      await outbox.pool.query(`DELETE FROM ${table}`);
      const guard = await h.makeGuard({ at: NEAR, approved: false });
      const device = await h.makeDevice(guard);
      await own.queue({ custom: 'newjob', eventId: 'once' }, [guard.id]);
      assert.equal(await own.sendOne(), true);
      dies = false;
      await own.pool.query(`UPDATE ${table} SET next_at = now()`);
      assert.equal(await own.sendOne(), true);
      const messages = await store.messagesFor(device);
      assert.deepEqual(messages.map((m) => [m.data.eventId, m.data.badge]), [['once', 1]]);
      const { rows } = await own.pool.query(`SELECT count(*)::int AS n FROM ${table}`);
      assert.equal(rows[0].n, 0);
    } finally {
      await own.stop();
      await store.pool.query(`DROP TABLE IF EXISTS ${prefix}_pushes, ${prefix}_messages; DROP SEQUENCE IF EXISTS ${prefix}_seq`);
      await store.stop();
    }
  });
});

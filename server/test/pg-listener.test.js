'use strict';
// The LISTEN connection the relay, the push outbox and the start-up reads'
// cache share the code of: it hears its channels, tells when it is down,
// and comes back by itself when PostgreSQL drops it.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Pool } = require('pg');
const h = require('../testing/helpers');
const { databaseURI } = require('../lib/runtime');
const { PgListener } = require('../lib/pgListener');

let db;

before(() => {
  db = new Pool({ connectionString: databaseURI(h.settings), max: 2 });
});
after(async () => {
  await db.end();
});

// Resolves with the first value pushed into `events` from now on that
// satisfies `test` (`from`: or from that many values on).
function next(events, test, from = events.seen.length, ms = 5000) {
  const earlier = events.seen.slice(from).find(test);
  if (earlier) return Promise.resolve(earlier);
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('nothing came')), ms);
    events.waiters.push((event) => {
      if (!test(event)) return false;
      clearTimeout(timer);
      resolve(event);
      return true;
    });
  });
}

function recorder() {
  const events = { seen: [], waiters: [] };
  events.push = (event) => {
    events.seen.push(event);
    events.waiters = events.waiters.filter((waiter) => !waiter(event));
  };
  return events;
}

describe('a PostgreSQL listener', () => {
  it('hears its channels, and after its connection is killed says so, reconnects and hears again', async () => {
    const channel = `app_test_listener_${process.pid}`;
    const other = `${channel}_other`;
    const events = recorder();
    const listener = new PgListener({
      connectionString: databaseURI(h.settings),
      channels: [channel, other],
      onNotification: (message) => events.push({ channel: message.channel, payload: message.payload }),
      onChange: (up) => events.push({ up }),
      reconnectMs: 100,
    });
    try {
      await listener.start();
      assert.equal(listener.listening, true);
      assert.deepEqual(events.seen, [{ up: true }]);

      const from = events.seen.length;
      await db.query('SELECT pg_notify($1, $2), pg_notify($3, $4)', [channel, 'one', other, 'two']);
      assert.deepEqual(await next(events, (e) => e.payload === 'one', from), { channel, payload: 'one' });
      assert.deepEqual(await next(events, (e) => e.payload === 'two', from), { channel: other, payload: 'two' });

      const down = next(events, (e) => e.up === false);
      const up = next(events, (e) => e.up === true);
      const { rows: [{ killed }] } = await db.query('SELECT pg_terminate_backend($1) AS killed', [listener.backendPid]);
      assert.equal(killed, true);
      await down;
      await up;
      assert.equal(listener.listening, true);

      const again = next(events, (e) => e.payload === 'three');
      await db.query('SELECT pg_notify($1, $2)', [channel, 'three']);
      await again;
    } finally {
      await listener.stop();
    }
    assert.equal(listener.listening, false);
  });

  it('says it is down when it cannot connect, keeps trying, and stops trying when stopped', async () => {
    const changes = [];
    const listener = new PgListener({
      connectionString: 'postgres://nobody:none@127.0.0.1:1/none',
      channels: 'app_test_listener_down',
      onNotification: () => {},
      onChange: (up, reason) => changes.push({ up, reason: typeof reason }),
      reconnectMs: 20,
    });
    await listener.start();
    assert.equal(listener.listening, false);
    await new Promise((resolve) => setTimeout(resolve, 150));
    await listener.stop();
    // Told once, not at every attempt.
    assert.deepEqual(changes, [{ up: false, reason: 'string' }]);
  });

  it('refuses a channel name that is not a plain identifier', () => {
    for (const channels of [[], 'a;DROP TABLE x', 'Upper', ['ok', '1st']]) {
      assert.throws(() => new PgListener({ connectionString: '', channels, onNotification() {} }), /invalid channel name/);
    }
  });
});

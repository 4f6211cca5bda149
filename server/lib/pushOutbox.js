'use strict';
// Pushes kept in PostgreSQL until they reach the relay, so that a request
// can promise them without waiting for them. A request adds its push as a
// row in the same statement (or transaction) as the records it is about,
// so the push exists exactly when they do; every server process drains the
// table in the background and deletes a row only in the transaction that
// handed it over. A process that dies mid-way leaves its row to the next
// drain, which hands it over again: the relay records a hand-over once, so
// a device gets it once, never none.
//
// A row: the push's data (custom, title, alert, sound) and the users whose
// devices get it. Their badges are counted up as the push goes out, as the
// push service does for a badge of "Increment".
const crypto = require('crypto');
const { Pool } = require('pg');
const { PgListener } = require('./pgListener');
const { inTransaction } = require('./transaction');

const TABLE = 'app_push_outbox';
const MAX_BADGE = 100000;        // the installations' own limit
const MAX_RETRY_SECONDS = 300;

class PushOutbox {
  // relay: anything with record(data, devices) (the relay or its hand-over).
  constructor({ connectionString, relay, table = TABLE, pollSeconds = 5, max = 2, log = () => {} }) {
    if (!/^[a-z_][a-z0-9_]*$/.test(table)) throw new Error('invalid push outbox table name');
    this.connectionString = connectionString;
    this.relay = relay;
    this.table = table;
    this.channel = table;
    this.pollSeconds = pollSeconds;
    this.log = log;
    this.pool = new Pool({ connectionString, max });
    this.pool.on('error', () => {});
    this.listener = new PgListener({
      connectionString,
      channels: this.channel,
      onNotification: () => this.drainSoon(),
      onChange: (up, reason) => {
        if (!up) this.log(`push outbox: cannot listen (${reason}); draining every ${this.pollSeconds} s`);
      },
      reconnectMs: pollSeconds * 1000,
    });
    this.timer = null;
    this.running = null;     // the drain under way
    this.again = false;      // asked to drain while one ran
    this.stopped = true;
  }

  async ensureTable() {
    await this.pool.query(`CREATE TABLE IF NOT EXISTS ${this.table} (
      id bigserial PRIMARY KEY,
      data jsonb NOT NULL,
      user_ids text[] NOT NULL,
      created_at timestamptz NOT NULL DEFAULT now(),
      attempts integer NOT NULL DEFAULT 0,
      next_at timestamptz NOT NULL DEFAULT now())`);
  }

  // The SQL that queues a push for the users of a subquery, with a wake-up
  // of the drains when it commits, for a statement of its own: a CTE that
  // answers nothing. `users`: the name of a CTE with a column "user_id";
  // `dataParam`: the placeholder of the push's data as JSON text.
  queueStatement(users, dataParam) {
    return `queued AS (
      INSERT INTO ${this.table} (data, user_ids)
      SELECT ${dataParam}::jsonb, array_agg(DISTINCT user_id) FROM ${users} HAVING count(*) > 0
      RETURNING id),
    woken AS (SELECT pg_notify('${this.channel}', '') FROM queued)`;
  }

  // Like queueStatement, one push a row: `rows` names a CTE with the
  // columns "user_id" (text) and "data" (jsonb).
  queueEachStatement(rows) {
    return `queued AS (
      INSERT INTO ${this.table} (data, user_ids)
      SELECT data, ARRAY[user_id] FROM ${rows}
      RETURNING id),
    woken AS (SELECT pg_notify('${this.channel}', '') FROM queued LIMIT 1)`;
  }

  // Queues one push outside any other statement (for callers without SQL of
  // their own).
  async queue(data, userIds) {
    const ids = [...new Set(userIds)];
    if (!ids.length) return;
    await this.pool.query(`WITH users AS (SELECT unnest($2::text[]) AS user_id), ${this.queueStatement('users', '$1')}
      SELECT count(*) FROM woken`, [JSON.stringify(data), ids]);
  }

  // Listens for queued pushes and drains the table now, at every wake-up
  // and every `pollSeconds` (rows left by a process that died, retries).
  async start() {
    this.stopped = false;
    await this.listener.start();
    this.timer = setInterval(() => this.drainSoon(), this.pollSeconds * 1000);
    this.timer.unref?.();
    this.drainSoon();
  }

  // Starts a drain, or has the running one go round once more.
  drainSoon() {
    if (this.stopped) return this.running;
    if (this.running) {
      this.again = true;
      return this.running;
    }
    this.running = (async () => {
      try {
        do {
          this.again = false;
          while (!this.stopped && await this.sendOne()) { /* next row */ }
        } while (this.again && !this.stopped);
      } catch (error) {
        this.log(`push outbox: drain failed: ${error.message}`);
      } finally {
        this.running = null;
      }
    })();
    return this.running;
  }

  // Hands over the oldest row that is due and nobody else holds; answers
  // whether there was one.
  async sendOne() {
    let row = null;
    try {
      return await inTransaction(this.pool, async (connection) => {
        const { rows } = await connection.query(`SELECT id, data, user_ids, attempts FROM ${this.table}
          WHERE next_at <= now() ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED`);
        [row] = rows;
        if (!row) return false;
        await this.deliver(connection, row);
        await connection.query(`DELETE FROM ${this.table} WHERE id = $1`, [row.id]);
        return true;
      });
    } catch (error) {
      if (!row) throw error;
      // Kept, and tried again later (the badges counted up went back with
      // the rollback).
      const wait = Math.min(MAX_RETRY_SECONDS, 2 ** Math.min(row.attempts, 12));
      this.log(`push outbox: push ${row.id} not sent (${error.message}); again in ${wait} s`);
      await this.pool.query(`UPDATE ${this.table} SET attempts = attempts + 1,
        next_at = now() + make_interval(secs => $2) WHERE id = $1`, [row.id, wait]).catch(() => {});
      return true;
    }
  }

  // Counts up the badges of the users' devices and hands the push to the
  // relay, one record per badge value (the value each device shows).
  async deliver(connection, row) {
    const { rows: devices } = await connection.query(`
      UPDATE "_Installation" SET "badge" = LEAST(COALESCE("badge", 0) + 1, ${MAX_BADGE}), "updatedAt" = now()
      WHERE "user" = ANY($1::text[]) AND "deviceToken" IS NOT NULL
      RETURNING "deviceToken", "deviceType", "installationId", "user", "badge"`, [row.user_ids]);
    const byBadge = new Map();
    for (const device of devices) {
      if (device.deviceType !== 'ios' && device.deviceType !== 'android') continue;
      if (!byBadge.has(device.badge)) byBadge.set(device.badge, []);
      byBadge.get(device.badge).push({
        deviceToken: device.deviceToken,
        deviceType: device.deviceType,
        ...(device.installationId ? { installationId: device.installationId } : {}),
        userId: device.user,
        badge: device.badge,
      });
    }
    // Each hand-over names its row and devices: one made again after a
    // process died between the relay's commit and this row's deletion
    // records nothing twice.
    for (const [badge, group] of byBadge) {
      const tokens = group.map((device) => device.deviceToken).sort().join('\n');
      const source = `outbox:${row.id}:${crypto.createHash('sha256').update(tokens).digest('hex').slice(0, 32)}`;
      await this.relay.record({ ...row.data, badge }, group, { source });
    }
  }

  // Waits for the drain under way and lets go of the database.
  async stop() {
    this.stopped = true;
    clearInterval(this.timer);
    await this.running?.catch(() => {});
    await this.listener.stop();
    await this.pool.end().catch(() => {});
  }
}

module.exports = { PushOutbox, TABLE };

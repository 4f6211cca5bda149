'use strict';
// The devices' push relay. Every push the server sends is kept in
// PostgreSQL, one row a push (app_relay_pushes: seq, time, data, devices)
// and one a device it reached (app_relay_messages, keyed by the
// installation's deviceToken), so that every server process, on any host,
// serves any device: a device polling one process gets the pushes another
// one recorded. Devices fetch their messages over HTTP (long-poll or
// server-sent events); see server/README.md for the protocol.
//
// `seq` grows over all pushes and is handed out under a lock held until the
// push commits, so a push with a smaller seq never turns up after a device
// has seen a larger one. A commit notifies (LISTEN/NOTIFY) the processes
// holding that device's polls; without that connection they look again
// every few seconds.
const fs = require('fs');
const { Pool } = require('pg');
const { PgListener } = require('./pgListener');
const { inTransaction } = require('./transaction');
const express = require('express');

const DEFAULT_WAIT_SECONDS = 25;
const MAX_WAIT_SECONDS = 60;
const MAX_MESSAGES = 500;       // per answer; the device asks again from `next`
const CHANNEL = 'app_relay';
const SEQ_LOCK = 0x72656c61;    // advisory lock of the seq hand-out ("rela")

class PushRelay {
  constructor({ connectionString, prefix = 'app_relay', pollSeconds = 3, max = 4, log = () => {} }) {
    if (!/^[a-z_][a-z0-9_]*$/.test(prefix)) throw new Error('invalid relay table prefix');
    this.connectionString = connectionString;
    this.pushes = `${prefix}_pushes`;
    this.messages = `${prefix}_messages`;
    this.sequence = `${prefix}_seq`;
    this.channel = prefix === 'app_relay' ? CHANNEL : prefix;
    this.pollSeconds = pollSeconds;
    this.log = log;
    this.pool = new Pool({ connectionString, max });
    this.pool.on('error', () => {});
    this.waiters = new Map(); // deviceToken -> Set<callback>
    this.listener = new PgListener({
      connectionString,
      channels: this.channel,
      onNotification: (note) => this.wake(note.payload),
      onChange: (up, reason) => {
        if (!up) this.log(`push relay: cannot listen (${reason}); looking every ${this.pollSeconds} s`);
      },
      reconnectMs: pollSeconds * 1000,
    });
    this.timer = null;
    this.stopped = true;
    this.closing = false;   // polls are answered at once, streams ended
  }

  async ensureTables() {
    await this.pool.query(`CREATE SEQUENCE IF NOT EXISTS ${this.sequence}`);
    await this.pool.query(`CREATE TABLE IF NOT EXISTS ${this.pushes} (
      seq bigint PRIMARY KEY,
      sent_at timestamptz NOT NULL,
      data jsonb NOT NULL,
      devices jsonb NOT NULL)`);
    await this.pool.query(`CREATE TABLE IF NOT EXISTS ${this.messages} (
      device_token text NOT NULL,
      seq bigint NOT NULL,
      message jsonb NOT NULL,
      PRIMARY KEY (device_token, seq))`);
    // What a push was recorded for (the outbox's row and devices), so that
    // the same hand-over made again records nothing.
    await this.pool.query(`ALTER TABLE ${this.pushes} ADD COLUMN IF NOT EXISTS source text`);
    await this.pool.query(`CREATE UNIQUE INDEX IF NOT EXISTS ${this.pushes}_source ON ${this.pushes} (source)`);
  }

  // Takes in the pushes of an earlier version's pushes.jsonl (one push a
  // line, with its seq), so the devices' cursors stay valid, and removes
  // the file; answers how many were new.
  async takeInFile(file) {
    if (!file || !fs.existsSync(file)) return 0;
    const entries = [];
    for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
      try {
        const entry = line.trim() ? JSON.parse(line) : null;
        if (Number.isSafeInteger(entry?.seq) && entry.seq > 0 && entry.data) entries.push(entry);
      } catch { /* a torn last line after a crash */ }
    }
    let taken = 0;
    await inTransaction(this.pool, async (connection) => {
      await connection.query('SELECT pg_advisory_xact_lock($1)', [SEQ_LOCK]);
      for (const entry of entries) {
        const devices = (entry.devices || []).filter((d) => d && typeof d.deviceToken === 'string' && d.deviceToken);
        const { rowCount } = await connection.query(`INSERT INTO ${this.pushes} (seq, sent_at, data, devices)
          VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING`, [entry.seq, entry.sentAt, JSON.stringify(entry.data), JSON.stringify(devices)]);
        if (!rowCount) continue;   // a seq already taken: kept as it is
        taken += 1;
        const messages = devices.map((device) => messageOf(entry.seq, entry.sentAt, entry.data, device));
        await connection.query(`INSERT INTO ${this.messages} (device_token, seq, message)
          SELECT token, $2, message FROM unnest($1::text[], $3::jsonb[]) AS m(token, message) ON CONFLICT DO NOTHING`,
        [devices.map((d) => d.deviceToken), entry.seq, messages.map((m) => JSON.stringify(m))]);
      }
      await connection.query(`SELECT setval('${this.sequence}', GREATEST((SELECT max(seq) FROM ${this.pushes}), 1))`);
    });
    fs.rmSync(file, { force: true });
    return taken;
  }

  // Wakes this process's polls when a push for their device commits, and
  // every `pollSeconds` while there is no listening connection.
  async start() {
    this.stopped = false;
    await this.listener.start();
    this.timer = setInterval(() => {
      if (this.listener.listening) return;
      for (const token of [...this.waiters.keys()]) this.wake(token);
    }, this.pollSeconds * 1000);
    this.timer.unref?.();
  }

  // A stopping process answers its polls now (the device asks again, of
  // another process) instead of holding them to the end.
  closePolls() {
    this.closing = true;
    for (const token of [...this.waiters.keys()]) this.wake(token);
  }

  async stop() {
    this.closePolls();
    this.stopped = true;
    clearInterval(this.timer);
    await this.listener.stop();
    await this.pool.end().catch(() => {});
  }

  // Records one push for the given devices and wakes their polls, in every
  // process. devices: [{ deviceToken, deviceType, installationId, userId, data? }]
  // With a `source`, a push of that source recorded before is not recorded
  // again (answered with `again: true`).
  async record(data, devices, { source = null } = {}) {
    const reached = devices.filter((d) => d && typeof d.deviceToken === 'string' && d.deviceToken);
    return inTransaction(this.pool, async (connection) => {
      await connection.query('SELECT pg_advisory_xact_lock($1)', [SEQ_LOCK]);
      const { rows: [entry] } = await connection.query(`INSERT INTO ${this.pushes} (seq, sent_at, data, devices, source)
        VALUES (nextval('${this.sequence}'), now(), $1, $2, $3) ON CONFLICT (source) DO NOTHING
        RETURNING seq, sent_at AS "sentAt"`, [JSON.stringify(data), JSON.stringify(reached), source]);
      if (!entry) return { again: true, data, devices: reached };
      const seq = Number(entry.seq);
      const sentAt = entry.sentAt.toISOString();
      const messages = reached.map((device) => messageOf(seq, sentAt, data, device));
      if (messages.length) {
        await connection.query(`INSERT INTO ${this.messages} (device_token, seq, message)
          SELECT token, $2, message FROM unnest($1::text[], $3::jsonb[]) AS m(token, message)
          ON CONFLICT DO NOTHING`,
        [reached.map((d) => d.deviceToken), seq, messages.map((m) => JSON.stringify(m))]);
        await connection.query(`SELECT pg_notify('${this.channel}', token)
          FROM (SELECT DISTINCT unnest($1::text[]) AS token) tokens`, [reached.map((d) => d.deviceToken)]);
      }
      return { seq, sentAt, data, devices: reached };
    });
  }

  // The device's messages after `since`, oldest first.
  async messagesFor(deviceToken, since = 0) {
    const { rows } = await this.pool.query(`SELECT message FROM ${this.messages}
      WHERE device_token = $1 AND seq > $2 ORDER BY seq LIMIT ${MAX_MESSAGES}`, [deviceToken, since]);
    return rows.map((row) => row.message);
  }

  // The pushes recorded, oldest first (the last N only), for the administrator.
  async list({ last } = {}) {
    const limit = Number.isInteger(last) && last > 0 ? `LIMIT ${last}` : '';
    const { rows } = await this.pool.query(`SELECT * FROM (
      SELECT seq, sent_at AS "sentAt", data, devices FROM ${this.pushes} ORDER BY seq DESC ${limit}) newest
      ORDER BY seq`);
    return rows.map((row) => ({ ...row, seq: Number(row.seq), sentAt: row.sentAt.toISOString() }));
  }

  wake(deviceToken) {
    const set = this.waiters.get(deviceToken);
    if (!set) return;
    this.waiters.delete(deviceToken);
    for (const callback of set) callback();
  }

  // Calls back once a message for deviceToken may have arrived; returns a
  // canceller.
  wait(deviceToken, callback) {
    if (!this.waiters.has(deviceToken)) this.waiters.set(deviceToken, new Set());
    this.waiters.get(deviceToken).add(callback);
    return () => {
      const set = this.waiters.get(deviceToken);
      if (set) {
        set.delete(callback);
        if (!set.size) this.waiters.delete(deviceToken);
      }
    };
  }

  router() {
    const router = express.Router();
    const cursor = (value) => {
      const n = Number(value);
      return Number.isSafeInteger(n) && n >= 0 ? n : 0;
    };

    // Server-sent events: one "push" event per message, id = its seq.
    router.get('/:deviceToken/stream', (req, res) => {
      const token = req.params.deviceToken;
      let since = cursor(req.get('Last-Event-ID') ?? req.query.since);
      res.writeHead(200, {
        'Content-Type': 'text/event-stream',
        'Cache-Control': 'no-cache',
        Connection: 'keep-alive',
      });
      res.write(': relay\n\n');
      let closed = false;
      let cancel = () => {};
      const flush = async () => {
        if (closed) return;
        if (this.closing) return end();
        // Waiting first, so that a push committed while reading wakes it.
        cancel = this.wait(token, onWake);
        try {
          const messages = await this.messagesFor(token, since);
          if (closed) return;
          for (const message of messages) {
            if (message.seq <= since) continue;
            res.write(`id: ${message.seq}\nevent: push\ndata: ${JSON.stringify(message)}\n\n`);
            since = message.seq;
          }
          if (messages.length >= MAX_MESSAGES) this.wake(token);
        } catch (error) {
          this.log(`push relay: stream read failed: ${error.message}`);
          end();
        }
        return undefined;
      };
      const onWake = () => { flush(); };
      const keepAlive = setInterval(() => res.write(': keep-alive\n\n'), 15000);
      const stop = () => {
        closed = true;
        clearInterval(keepAlive);
        cancel();
      };
      // The device connects again (from Last-Event-ID), to another process.
      const end = () => {
        stop();
        res.end();
      };
      req.on('close', stop);
      flush();
    });

    // Long-poll: answers at once when messages newer than `since` exist,
    // else when one arrives or after `wait` seconds with none.
    router.get('/:deviceToken', async (req, res) => {
      const token = req.params.deviceToken;
      const since = cursor(req.query.since);
      const waitSeconds = Math.min(MAX_WAIT_SECONDS,
        req.query.wait === undefined ? DEFAULT_WAIT_SECONDS : Math.max(0, Number(req.query.wait) || 0));
      const answer = (messages) => {
        const next = messages.length ? messages[messages.length - 1].seq : since;
        res.json({ deviceToken: token, messages, next });
      };
      let done = false;
      let cancel = () => {};
      let timer = null;
      const finish = (messages) => {
        if (done) return;
        done = true;
        clearTimeout(timer);
        cancel();
        answer(messages);
      };
      const fail = (error) => {
        if (done) return;
        done = true;
        clearTimeout(timer);
        cancel();
        this.log(`push relay: read failed: ${error.message}`);
        res.status(503).json({ error: 'the relay cannot read its messages just now' });
      };
      const read = async () => {
        try {
          finish(await this.messagesFor(token, since));
        } catch (error) {
          fail(error);
        }
      };
      const look = async () => {
        if (done) return;
        // Waiting first, so that a push committed while reading wakes it.
        cancel = this.wait(token, onWake);
        try {
          const messages = await this.messagesFor(token, since);
          if (messages.length || this.closing) finish(messages);
        } catch (error) {
          fail(error);
        }
      };
      const onWake = () => { look(); };
      req.on('close', () => {
        if (!done) {
          done = true;
          clearTimeout(timer);
          cancel();
        }
      });
      if (waitSeconds === 0) return read();
      timer = setTimeout(read, waitSeconds * 1000);
      await look();
      return undefined;
    });
    return router;
  }
}

// What a device is handed of a push.
function messageOf(seq, sentAt, data, device) {
  const alert = typeof data?.alert === 'string' ? data.alert : (data?.alert?.body ?? null);
  return { seq, sentAt, deviceType: device.deviceType, alert, data: device.data || data };
}

module.exports = { PushRelay };

'use strict';
// Every push the server sends is appended to pushes.jsonl and kept for the
// devices it was meant for, keyed by the installation's deviceToken. Devices
// fetch their messages over HTTP (long-poll or server-sent events); see
// server/README.md for the protocol.
const crypto = require('crypto');
const fs = require('fs');
const express = require('express');

const DEFAULT_WAIT_SECONDS = 25;
const MAX_WAIT_SECONDS = 60;

class PushRelay {
  constructor({ file }) {
    this.file = file;
    this.seq = 0;
    this.byToken = new Map(); // deviceToken -> [message]
    this.waiters = new Map(); // deviceToken -> Set<callback>
    this.load();
  }

  load() {
    if (!this.file || !fs.existsSync(this.file)) return;
    for (const line of fs.readFileSync(this.file, 'utf8').split('\n')) {
      if (!line.trim()) continue;
      let entry;
      try {
        entry = JSON.parse(line);
      } catch {
        continue; // a torn last line after a crash
      }
      this.index(entry);
    }
  }

  index(entry) {
    this.seq = Math.max(this.seq, entry.seq);
    const delivered = [];
    for (const device of entry.devices || []) {
      if (!device.deviceToken) continue;
      const message = {
        seq: entry.seq,
        sentAt: entry.sentAt,
        deviceType: device.deviceType,
        alert: typeof entry.data?.alert === 'string' ? entry.data.alert : (entry.data?.alert?.body ?? null),
        data: device.data || entry.data,
      };
      if (!this.byToken.has(device.deviceToken)) this.byToken.set(device.deviceToken, []);
      this.byToken.get(device.deviceToken).push(message);
      delivered.push(device.deviceToken);
    }
    return delivered;
  }

  // Records one push for the given devices and wakes their pollers.
  // devices: [{ deviceToken, deviceType, installationId, userId, data? }]
  record(data, devices) {
    const entry = { seq: this.seq + 1, sentAt: new Date().toISOString(), data, devices };
    if (this.file) fs.appendFileSync(this.file, JSON.stringify(entry) + '\n');
    for (const token of new Set(this.index(entry))) this.wake(token);
    return entry;
  }

  messagesFor(deviceToken, since = 0) {
    return (this.byToken.get(deviceToken) || []).filter((m) => m.seq > since);
  }

  wake(deviceToken) {
    const set = this.waiters.get(deviceToken);
    if (!set) return;
    this.waiters.delete(deviceToken);
    for (const callback of set) callback();
  }

  // Calls back once a message for deviceToken arrives; returns a canceller.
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

  // With several server processes only the first hosts the relay; the
  // others hand their pushes in here (see RemoteRelay), with the relay key.
  recordRouter(key) {
    const router = express.Router();
    router.post('/', express.json({ limit: '1mb' }), (req, res) => {
      if (!sameSecret(req.get('X-Relay-Key'), key)) return res.status(403).json({ error: 'forbidden' });
      const { data, devices } = req.body || {};
      if (!data || typeof data !== 'object' || !Array.isArray(devices)) return res.status(400).json({ error: 'data and devices are required' });
      const entry = this.record(data, devices.filter((d) => d && typeof d.deviceToken === 'string'));
      return res.json({ seq: entry.seq });
    });
    return router;
  }

  router() {
    const router = express.Router();
    const cursor = (value) => {
      const n = Number(value);
      return Number.isInteger(n) && n >= 0 ? n : 0;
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
      let cancel = () => {};
      const flush = () => {
        for (const message of this.messagesFor(token, since)) {
          res.write(`id: ${message.seq}\nevent: push\ndata: ${JSON.stringify(message)}\n\n`);
          since = message.seq;
        }
        cancel = this.wait(token, flush);
      };
      const keepAlive = setInterval(() => res.write(': keep-alive\n\n'), 15000);
      req.on('close', () => {
        clearInterval(keepAlive);
        cancel();
      });
      flush();
    });

    // Long-poll: answers at once when messages newer than `since` exist,
    // else when one arrives or after `wait` seconds with none.
    router.get('/:deviceToken', (req, res) => {
      const token = req.params.deviceToken;
      const since = cursor(req.query.since);
      const waitSeconds = Math.min(MAX_WAIT_SECONDS,
        req.query.wait === undefined ? DEFAULT_WAIT_SECONDS : Math.max(0, Number(req.query.wait) || 0));
      const answer = () => {
        const messages = this.messagesFor(token, since);
        const next = messages.length ? messages[messages.length - 1].seq : since;
        res.json({ deviceToken: token, messages, next });
      };
      if (this.messagesFor(token, since).length || waitSeconds === 0) return answer();
      let done = false;
      const finish = () => {
        if (done) return;
        done = true;
        clearTimeout(timer);
        cancel();
        answer();
      };
      const cancel = this.wait(token, finish);
      const timer = setTimeout(finish, waitSeconds * 1000);
      req.on('close', () => {
        if (!done) {
          done = true;
          clearTimeout(timer);
          cancel();
        }
      });
    });
    return router;
  }
}

function sameSecret(given, expected) {
  const a = Buffer.from(String(given ?? ''));
  const b = Buffer.from(String(expected ?? ''));
  return b.length > 0 && a.length === b.length && crypto.timingSafeEqual(a, b);
}

// The relay as seen from a server process that does not host it: pushes
// are handed to the hosting process over the loopback.
class RemoteRelay {
  constructor({ url, key }) {
    this.url = url;
    this.key = key;
  }

  async record(data, devices) {
    const response = await fetch(this.url, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Relay-Key': this.key },
      body: JSON.stringify({ data, devices }),
    });
    if (!response.ok) throw new Error(`push relay answered ${response.status}`);
    return response.json();
  }
}

const RECORD_PATH = '/_record';

module.exports = { PushRelay, RemoteRelay, RECORD_PATH };

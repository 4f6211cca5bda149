'use strict';
// Web Push beside the relay: a browser that has given the app a push
// subscription (the web device, while its page is closed) gets each of its
// device's pushes from its browser's push service too, encrypted for the
// subscription and signed with the backend's VAPID key (WEB_PUSH_* settings).
//
// Subscriptions are kept per device token (app_web_push_subscriptions): the
// device token is what the relay serves a device by, so whoever may read a
// device's relay may hand in its subscription; only for a token that an
// installation holds, so the table cannot be filled with made-up ones. A push service that answers
// 404 or 410 has dropped the subscription, and so does this store.
const { Pool } = require('pg');
const webpush = require('web-push');

const TABLE = 'app_web_push_subscriptions';
const TOKEN = /^[A-Za-z0-9_-]{16,200}$/;
const BASE64URL = /^[A-Za-z0-9_-]+={0,2}$/;
// What a push service must accept (4096 bytes encrypted); the message is
// cut down to its kind and texts above this.
const MAX_PAYLOAD = 3000;
const TTL_SECONDS = 24 * 3600;
const SEND_TIMEOUT_MS = 10000;

// A subscription as the browser's PushSubscription.toJSON() gives it, or
// null when it is not one. Only https endpoints: the backend posts to the
// endpoint, and it must not be turned into a way to reach plain-HTTP
// services from the server.
function subscriptionOf(body) {
  if (!body || typeof body !== 'object') return null;
  const { endpoint, keys } = body;
  if (typeof endpoint !== 'string' || endpoint.length > 2000) return null;
  let url;
  try {
    url = new URL(endpoint);
  } catch {
    return null;
  }
  if (url.protocol !== 'https:') return null;
  if (url.username || url.password) return null;
  const p256dh = keys?.p256dh;
  const auth = keys?.auth;
  const key = (value, max) => typeof value === 'string' && value.length <= max && BASE64URL.test(value);
  if (!key(p256dh, 200) || !key(auth, 100)) return null;
  return { endpoint: url.href, keys: { p256dh, auth } };
}

// What the service worker gets of a push: its seq (the relay's, so the page
// knows it once it is open) and its data, cut to its kind and texts when
// the whole would not fit a push message.
function messageOf(entry) {
  const data = entry.data || {};
  const whole = { seq: entry.seq, data };
  if (Buffer.byteLength(JSON.stringify(whole)) <= MAX_PAYLOAD) return whole;
  const short = {};
  for (const key of ['custom', 'title', 'alert']) {
    if (typeof data[key] === 'string') short[key] = data[key].slice(0, 600);
  }
  return { seq: entry.seq, data: short };
}

class WebPushSender {
  // keys: { publicKey, privateKey, subject } (VAPID); agent: an
  // https.Agent of its own (the tests': one that trusts their stand-in push
  // service's certificate); installed: whether a subscription needs an
  // installation with its token (the tests' own table of devices has none).
  constructor({ connectionString, keys, table = TABLE, agent, installed = true, max = 2, log = () => {} }) {
    if (!/^[a-z_][a-z0-9_]*$/.test(table)) throw new Error('invalid web push table name');
    if (!keys?.publicKey || !keys?.privateKey || !keys?.subject) throw new Error('web push: VAPID keys missing');
    this.keys = keys;
    this.table = table;
    this.agent = agent;
    this.installed = installed;
    this.log = log;
    this.pool = new Pool({ connectionString, max });
    this.pool.on('error', () => {});
    this.pending = new Set();
  }

  async ensureTable() {
    await this.pool.query(`CREATE TABLE IF NOT EXISTS ${this.table} (
      device_token text PRIMARY KEY,
      subscription jsonb NOT NULL,
      updated_at timestamptz NOT NULL DEFAULT now())`);
  }

  // Keeps a device's subscription (one a device: a new one replaces the
  // old). Answers 'kept', 'invalid' (the token or the subscription is not
  // one) or 'unknown' (no installation holds the token, yet).
  async subscribe(deviceToken, body) {
    const subscription = subscriptionOf(body);
    if (typeof deviceToken !== 'string' || !TOKEN.test(deviceToken) || !subscription) return 'invalid';
    const { rowCount } = await this.pool.query(`INSERT INTO ${this.table} (device_token, subscription)
      SELECT $1, $2 WHERE ${this.installed ? 'EXISTS (SELECT 1 FROM "_Installation" WHERE "deviceToken" = $1)' : 'true'}
      ON CONFLICT (device_token) DO UPDATE SET subscription = EXCLUDED.subscription, updated_at = now()`,
    [deviceToken, JSON.stringify(subscription)]);
    return rowCount ? 'kept' : 'unknown';
  }

  async unsubscribe(deviceToken, endpoint) {
    const where = endpoint === undefined ? '' : ` AND subscription->>'endpoint' = $2`;
    await this.pool.query(`DELETE FROM ${this.table} WHERE device_token = $1${where}`,
      endpoint === undefined ? [deviceToken] : [deviceToken, endpoint]);
  }

  async subscriptionsOf(deviceTokens) {
    if (!deviceTokens.length) return [];
    const { rows } = await this.pool.query(`SELECT device_token AS "deviceToken", subscription FROM ${this.table}
      WHERE device_token = ANY($1::text[])`, [deviceTokens]);
    return rows;
  }

  // Sends a push the relay recorded ({ seq, data, devices }) to those of its
  // devices that have a subscription; answers how many push services took
  // it. A failure is logged by its status only (an endpoint is the
  // subscription's secret), and never reaches the relay's caller.
  async sendFor(entry) {
    const tokens = [...new Set((entry.devices || []).map((device) => device.deviceToken).filter(Boolean))];
    const subscribed = await this.subscriptionsOf(tokens);
    if (!subscribed.length) return 0;
    const payload = JSON.stringify(messageOf(entry));
    const options = {
      vapidDetails: this.keys,
      TTL: TTL_SECONDS,
      urgency: 'high',
      timeout: SEND_TIMEOUT_MS,
      ...(this.agent ? { agent: this.agent } : {}),
    };
    const results = await Promise.all(subscribed.map(async ({ deviceToken, subscription }) => {
      try {
        await webpush.sendNotification(subscription, payload, options);
        return true;
      } catch (error) {
        if (error?.statusCode === 404 || error?.statusCode === 410) {
          await this.unsubscribe(deviceToken, subscription.endpoint).catch(() => {});
        } else {
          this.log(`web push: push ${entry.seq} not taken (${error?.statusCode ?? error?.code ?? 'no answer'})`);
        }
        return false;
      }
    }));
    return results.filter(Boolean).length;
  }

  // A relay whose every recorded push also goes out by Web Push, after the
  // relay has it (so its seq is known); the relay's answer is not held up.
  alongside(relay) {
    return {
      record: async (data, devices, options) => {
        const entry = await relay.record(data, devices, options);
        // A hand-over made again (the same source) was sent the first time.
        if (entry?.again) return entry;
        const sending = this.sendFor(entry).catch((error) => this.log(`web push: ${error.message}`));
        this.pending.add(sending);
        sending.finally(() => this.pending.delete(sending));
        return entry;
      },
    };
  }

  // PUT /<deviceToken> with the subscription as JSON; DELETE /<deviceToken>.
  // GET /key answers the public key (also in the app's configuration).
  router() {
    const express = require('express');
    const router = express.Router();
    router.get('/key', (req, res) => res.json({ publicKey: this.keys.publicKey }));
    router.put('/:deviceToken', express.json({ limit: '4kb' }), async (req, res) => {
      try {
        const kept = await this.subscribe(req.params.deviceToken, req.body);
        if (kept === 'invalid') {
          res.status(400).json({ error: 'not a push subscription' });
        } else if (kept === 'unknown') {
          res.status(404).json({ error: 'no installation has this device token' });
        } else {
          res.status(204).end();
        }
      } catch (error) {
        this.log(`web push: subscription not kept (${error.message})`);
        res.status(503).json({ error: 'the subscription cannot be kept just now' });
      }
    });
    router.delete('/:deviceToken', async (req, res) => {
      if (!TOKEN.test(req.params.deviceToken)) {
        res.status(400).json({ error: 'not a device token' });
        return;
      }
      try {
        await this.unsubscribe(req.params.deviceToken);
        res.status(204).end();
      } catch (error) {
        this.log(`web push: subscription not removed (${error.message})`);
        res.status(503).json({ error: 'the subscription cannot be removed just now' });
      }
    });
    return router;
  }

  async stop() {
    await Promise.allSettled([...this.pending]);
    await this.pool.end().catch(() => {});
  }
}

// The VAPID keys of the settings, or null when they are not set.
function vapidKeysOf(settings) {
  const { WEB_PUSH_PUBLIC_KEY: publicKey, WEB_PUSH_PRIVATE_KEY: privateKey, WEB_PUSH_SUBJECT: subject } = settings;
  return publicKey && privateKey && subject ? { publicKey, privateKey, subject } : null;
}

module.exports = { WebPushSender, subscriptionOf, messageOf, vapidKeysOf };

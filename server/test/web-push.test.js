'use strict';
// Web Push beside the relay: a stand-in push service (an HTTPS server here)
// receives what the backend sends a subscribed browser, which must be
// addressed to the subscription's endpoint, signed with the backend's VAPID
// key and readable only with the subscription's keys. Also the
// subscriptions the backend takes and refuses.
const { describe, it, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('crypto');
const fs = require('fs');
const https = require('https');
const net = require('net');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const ece = require('http_ece');
const h = require('../testing/helpers');
const { databaseURI } = require('../lib/runtime');
const { WebPushSender, subscriptionOf } = require('../lib/webPush');

// A browser's side of a subscription: its keys, and the reading of a message.
function browserKeys() {
  const ecdh = crypto.createECDH('prime256v1');
  ecdh.generateKeys();
  const auth = crypto.randomBytes(16);
  return {
    keys: { p256dh: ecdh.getPublicKey().toString('base64url'), auth: auth.toString('base64url') },
    read: (body) => JSON.parse(ece.decrypt(body, { version: 'aes128gcm', privateKey: ecdh, authSecret: auth }).toString()),
  };
}

// The VAPID token of an Authorization header, checked against the public
// key the header names; answers its claims.
function vapidClaims(header, publicKey) {
  const match = /^vapid t=([^,]+), k=([A-Za-z0-9_-]+)$/.exec(header || '');
  assert.ok(match, `a VAPID authorization, not "${header}"`);
  assert.equal(match[2], publicKey, 'the backend\'s public key');
  const [head, claims, signature] = match[1].split('.');
  const point = Buffer.from(publicKey, 'base64url');
  const key = crypto.createPublicKey({
    key: { kty: 'EC', crv: 'P-256', x: point.subarray(1, 33).toString('base64url'), y: point.subarray(33).toString('base64url') },
    format: 'jwk',
  });
  const signed = crypto.verify('sha256', Buffer.from(`${head}.${claims}`), { key, dsaEncoding: 'ieee-p1363' },
    Buffer.from(signature, 'base64url'));
  assert.ok(signed, 'signed with the backend\'s private key');
  assert.equal(JSON.parse(Buffer.from(head, 'base64url')).alg, 'ES256');
  return JSON.parse(Buffer.from(claims, 'base64url'));
}

// A throw-away certificate for the stand-in push service on 127.0.0.1.
function standInCertificate() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'push-service-'));
  try {
    execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
      '-days', '2', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1',
      '-keyout', path.join(dir, 'key.pem'), '-out', path.join(dir, 'cert.pem')], { stdio: 'ignore' });
    return { key: fs.readFileSync(path.join(dir, 'key.pem')), cert: fs.readFileSync(path.join(dir, 'cert.pem')) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

describe('web push', () => {
  const table = `app_web_push_test_${process.pid}`;
  const vapid = (() => {
    const ecdh = crypto.createECDH('prime256v1');
    ecdh.generateKeys();
    return {
      publicKey: ecdh.getPublicKey().toString('base64url'),
      privateKey: ecdh.getPrivateKey().toString('base64url'),
      subject: 'mailto:push@test.guardbooking.localhost',
    };
  })();
  let sender;
  let service;
  let origin;
  let received = [];
  let answer = 201;   // what the stand-in answers next

  before(async () => {
    const tls = standInCertificate();
    service = https.createServer(tls, (req, res) => {
      const chunks = [];
      req.on('data', (chunk) => chunks.push(chunk));
      req.on('end', () => {
        received.push({ method: req.method, path: req.url, headers: req.headers, body: Buffer.concat(chunks) });
        res.writeHead(answer).end();
      });
    });
    await new Promise((resolve) => service.listen(0, '127.0.0.1', resolve));
    origin = `https://127.0.0.1:${service.address().port}`;
    const agent = new https.Agent({ ca: tls.cert });
    // What the sender says (a push's number and the answer, never an
    // endpoint) goes to the test's output, to tell why a push did not arrive.
    sender = new WebPushSender({
      connectionString: databaseURI(h.settings), keys: vapid, table, agent, installed: false, log: (line) => console.error(line),
    });
    await sender.ensureTable();
  });
  after(async () => {
    await sender.pool.query(`DROP TABLE IF EXISTS ${table}`);
    await sender.stop();
    await new Promise((resolve) => service.close(resolve));
  });
  beforeEach(() => {
    received = [];
    answer = 201;
  });

  const token = () => crypto.randomBytes(32).toString('hex');
  const subscribed = async () => {
    const device = token();
    const browser = browserKeys();
    const endpoint = `${origin}/push/${crypto.randomBytes(8).toString('hex')}`;
    assert.equal(await sender.subscribe(device, { endpoint, keys: browser.keys }), 'kept');
    return { device, browser, endpoint };
  };
  const kept = async (device) => (await sender.subscriptionsOf([device])).length;

  it('sends a recorded push to the subscribed device only, addressed, signed and encrypted for it', async () => {
    const { device, browser, endpoint } = await subscribed();
    const data = { custom: 'newjob', title: 'Job Notification', alert: 'A new job has been posted', eventId: 'e1' };
    const relay = { record: async (d, devices) => ({ seq: 41, sentAt: '2027-01-01T00:00:00.000Z', data: d, devices }) };
    const entry = await sender.alongside(relay).record(data, [{ deviceToken: device }, { deviceToken: token() }]);
    assert.equal(entry.seq, 41, 'the relay\'s answer, as it was');
    await Promise.all([...sender.pending]);

    assert.equal(received.length, 1, 'one message: the device without a subscription gets none');
    const [message] = received;
    assert.equal(message.method, 'POST');
    assert.equal(`${origin}${message.path}`, endpoint);
    assert.equal(message.headers['content-encoding'], 'aes128gcm');
    assert.equal(message.headers.ttl, String(24 * 3600));
    const claims = vapidClaims(message.headers.authorization, vapid.publicKey);
    assert.equal(claims.aud, origin, 'the push service\'s origin');
    assert.equal(claims.sub, vapid.subject);
    assert.ok(claims.exp * 1000 > Date.now() && claims.exp * 1000 <= Date.now() + 24 * 3600 * 1000, 'expires within a day');
    assert.deepEqual(browser.read(message.body), { seq: 41, data });
    assert.throws(() => browserKeys().read(message.body), 'another browser cannot read it');
  });

  it('sends a hand-over made again (the same source) once, and passes the source to the relay', async () => {
    const { device } = await subscribed();
    const seen = new Set();
    const sources = [];
    const relay = {
      record: async (d, devices, { source } = {}) => {
        sources.push(source);
        if (seen.has(source)) return { again: true, data: d, devices };
        seen.add(source);
        return { seq: 42, sentAt: '2027-01-01T00:00:00.000Z', data: d, devices };
      },
    };
    const data = { custom: 'newjob', title: 'Job Notification', alert: 'A new job has been posted', eventId: 'e2' };
    for (let i = 0; i < 2; i += 1) await sender.alongside(relay).record(data, [{ deviceToken: device }], { source: 'outbox:7:ab' });
    await Promise.all([...sender.pending]);
    assert.deepEqual(sources, ['outbox:7:ab', 'outbox:7:ab']);
    assert.equal(received.length, 1);
  });

  it('drops a subscription its push service has gone from (404, 410) and keeps it on other failures', async () => {
    for (const [status, stays] of [[410, false], [404, false], [500, true], [429, true]]) {
      const { device } = await subscribed();
      answer = status;
      assert.equal(await sender.sendFor({ seq: 1, data: { custom: 'newjob' }, devices: [{ deviceToken: device }] }), 0);
      assert.equal(await kept(device), stays ? 1 : 0, `after ${status}`);
    }
  });

  it('cuts a push too large for a push message down to its kind and texts', async () => {
    const { device, browser } = await subscribed();
    const data = { custom: 'newjob', title: 'Job Notification', alert: 'A new job has been posted', notes: 'x'.repeat(5000) };
    assert.equal(await sender.sendFor({ seq: 7, data, devices: [{ deviceToken: device }] }), 1);
    assert.deepEqual(browser.read(received[0].body),
      { seq: 7, data: { custom: 'newjob', title: 'Job Notification', alert: 'A new job has been posted' } });
  });

  it('keeps one subscription a device: a new one replaces it', async () => {
    const { device } = await subscribed();
    const endpoint = `${origin}/push/newer`;
    assert.equal(await sender.subscribe(device, { endpoint, keys: browserKeys().keys }), 'kept');
    const rows = await sender.subscriptionsOf([device]);
    assert.deepEqual(rows.map((row) => row.subscription.endpoint), [endpoint]);
  });

  it('takes only https subscriptions with both keys', () => {
    const keys = browserKeys().keys;
    const cases = [
      [{ endpoint: 'https://push.example.test/abc', keys }, true],
      [{ endpoint: 'http://push.example.test/abc', keys }, false],
      [{ endpoint: 'file:///etc/passwd', keys }, false],
      [{ endpoint: 'https://user:pw@push.example.test/abc', keys }, false],
      [{ endpoint: 'not a url', keys }, false],
      [{ endpoint: 'https://push.example.test/abc', keys: { p256dh: keys.p256dh } }, false],
      [{ endpoint: 'https://push.example.test/abc', keys: { ...keys, auth: 'not base64!' } }, false],
      [{ endpoint: 'https://push.example.test/abc' }, false],
      ['https://push.example.test/abc', false],
      [null, false],
    ];
    for (const [body, ok] of cases) assert.equal(subscriptionOf(body) !== null, ok, JSON.stringify(body));
  });
});

describe('web push on the running backend', () => {
  const url = (p) => `${h.settings.PARSE_SERVER_URL.replace(/\/parse$/, '')}/webpush${p}`;
  const put = (device, body) => fetch(url(`/${device}`), {
    method: 'PUT', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  });

  it('hands the app the public key in its configuration', async () => {
    const { params } = await h.api.request('GET', '/config');
    assert.equal(params.webPushKey, h.settings.WEB_PUSH_PUBLIC_KEY);
    assert.match(params.webPushKey, /^B[A-Za-z0-9_-]{86}$/, 'an uncompressed P-256 point');
    assert.ok(!JSON.stringify(params).includes(h.settings.WEB_PUSH_PRIVATE_KEY), 'never the private key');
  });

  after(() => h.cleanup());

  it('takes a browser\'s subscription for an installed device and refuses what is not one', async () => {
    const keys = browserKeys().keys;
    const notInstalled = crypto.randomBytes(32).toString('hex');
    assert.equal((await put(notInstalled, { endpoint: 'https://push.example.test/sub', keys })).status, 404, 'no installation');
    const device = await h.makeDevice(await h.makeGuard({ tag: 'webpush' }), 'ios');
    assert.equal((await put(device, { endpoint: 'https://push.example.test/sub', keys })).status, 204);
    assert.equal((await put(device, { endpoint: 'http://127.0.0.1:9/sub', keys })).status, 400, 'plain http');
    assert.equal((await put('short', { endpoint: 'https://push.example.test/sub', keys })).status, 400, 'a device token');
    assert.equal((await put(device, { endpoint: `https://push.example.test/${'x'.repeat(5000)}`, keys })).status, 413);
    assert.equal((await fetch(url(`/${device}`), { method: 'DELETE' })).status, 204);
  });

  // The backend's own push service is out of reach here (it trusts only the
  // public authorities): the stand-in at its endpoint only sees the backend
  // come to deliver, beside the relay, a "newjob" push that went through
  // the push outbox.
  it('sends a job\'s offer to a subscribed Guard\'s push service as well as its relay', async () => {
    const reached = [];
    const service = net.createServer((socket) => {
      reached.push(Date.now());
      socket.destroy();
    });
    await new Promise((resolve) => service.listen(0, '127.0.0.1', resolve));
    try {
      await h.retireStaleTestGuards();
      const guard = await h.makeGuard({ tag: 'webpush', at: h.NEAR });
      const device = await h.makeDevice(guard, 'ios');
      const endpoint = `https://127.0.0.1:${service.address().port}/push/${crypto.randomBytes(8).toString('hex')}`;
      assert.equal((await put(device, { endpoint, keys: browserKeys().keys })).status, 204);
      const client = await h.makeClient('webpush');
      const params = h.eventParams(client, { start: h.startIn(48) });
      const event = await h.createEvent(client, { start: params.eventSeconds * 1000 });
      await client.call('getClosestGuards', h.offerParams({ ...params, ...event }));
      const [push] = await h.relayMessages(device, { ms: 15000 });
      assert.equal(push.data.custom, 'newjob');
      for (let i = 0; i < 100 && !reached.length; i++) await new Promise((resolve) => setTimeout(resolve, 100));
      assert.ok(reached.length >= 1, 'the backend came to the subscription\'s push service');
    } finally {
      await new Promise((resolve) => service.close(resolve));
    }
  });
});

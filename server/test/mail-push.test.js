'use strict';
// The e-mails the app asks for, and push delivery through the relay.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const express = require('express');
const h = require('../testing/helpers');
const { databaseURI } = require('../lib/runtime');
const { processPorts } = require('../lib/processes');
const { MailStore, mailText } = require('../lib/mailStore');
const { PushRelay } = require('../lib/pushRelay');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

after(h.cleanup);

describe('e-mails', () => {
  let client;
  let guard;
  let event;
  before(async () => {
    client = await h.makeClient('mails');
    guard = await h.makeGuard({ tag: 'mails-guard', approved: false });
    event = await h.createEvent(client, { clientNotes: 'Gate B' });
  });

  const order = (overrides = {}) => ({
    confirm: event.objectId, eventdate: 'Saturday, June 7 at 6:00 PM', address: '200 N Spring St, Los Angeles',
    numguards: 2, rate: 55, hours: 4, cpr: 'No', armed: 'NO', language: ['English'], attire: 'Suit',
    info: 'Gate B', totalcost: 440, guardtype: 'EXECUTIVE', email: client.email, ...overrides,
  });

  it('ordercreated mails the order to its Client', async () => {
    assert.equal((await client.callRaw('ordercreated', order())).status, 200);
    const [mail] = await h.outboxFor(client.email, { kind: 'order' });
    assert.ok(mail.subject.includes(event.objectId));
    for (const part of ['200 N Spring St', 'Total: 440', 'Gate B', 'EXECUTIVE']) assert.ok(mail.text.includes(part), part);
    // The arrival code the Client's app shows for the event.
    const { arrivalCode } = await client.call('getattendance', { jobId: h.pointer('ClientEvent', event.objectId) });
    assert.match(arrivalCode, /^\d{6}$/);
    assert.ok(mail.text.includes(`Arrival code: ${arrivalCode}\n`), mail.text);
    const text = mailText(mail);
    assert.match(text, /^Subject: .+\n[\s\S]*\n\nThank you for your order/m);
  });

  it('guardacceptemail and supportemail go where they should', async () => {
    const job = { eventdate: 'June 7', address: '200 N Spring St', hours: 4, attire: 'Suit', info: '', guardtype: 'GUARD', email: guard.email };
    await h.storeAcceptedOffers(event.objectId, [guard]);
    assert.equal((await guard.callRaw('guardacceptemail', job)).status, 200);
    const [confirmation] = await h.outboxFor(guard.email, { kind: 'acceptance' });
    for (const part of ['200 N Spring St', 'Hours: 4', 'Kind of agent: EXECUTIVE', 'Notes: Gate B']) assert.ok(confirmation.text.includes(part), part);

    assert.equal((await client.callRaw('supportemail', { message: 'My card fails', email: client.email, customer: 'Test Client' })).status, 200);
    const support = (await h.outboxFor(h.settings.SUPPORT_EMAIL, { kind: 'support', ms: 3000 })).filter((m) => m.replyTo === client.email);
    assert.equal(support.length, 1);
    assert.match(support[0].text, /My card fails/);
    assert.equal((await client.callRaw('supportemail', { message: '', email: client.email, customer: 'Test Client' })).status, 200, 'an empty message');
  });

  it('never mail an address other than the caller\'s', async () => {
    const stranger = await h.makeClient();
    const cases = [
      ['order to another address', client.callRaw('ordercreated', order({ email: stranger.email }))],
      ['order of another client', stranger.callRaw('ordercreated', order({ email: stranger.email }))],
      ['order of no event', client.callRaw('ordercreated', order({ confirm: 'nonexistent' }))],
      ['acceptance by a client', client.callRaw('guardacceptemail', { email: client.email })],
      ['acceptance to another', guard.callRaw('guardacceptemail', { email: client.email })],
      ['support as another', stranger.callRaw('supportemail', { message: 'x', email: client.email, customer: 'x' })],
      ['support signed out', h.api.callRaw('supportemail', { message: 'x', email: client.email, customer: 'x' })],
    ];
    for (const [label, call] of cases) assert.notEqual((await call).status, 200, label);
    assert.equal((await h.mailsBesidesVerification(stranger.email)).length, 0);
  });
});

describe('push relay', () => {
  it('records the approval push and delivers it to every device of the guard', async () => {
    const guard = await h.makeGuard({ approved: false });
    const phone = await h.makeDevice(guard, 'ios');
    const tablet = await h.makeDevice(guard, 'android');
    const waiting = h.relay(phone, { wait: 10 });          // already polling when the push goes
    await new Promise((resolve) => setTimeout(resolve, 200));
    await h.api.call('adminApproveGuard', { email: guard.email }, h.master);
    const answer = await waiting;
    assert.equal(answer.messages.length, 1);
    const [message] = answer.messages;
    assert.equal(message.data.custom, 'guardapprove');
    assert.equal(message.data.title, 'Approved!');
    assert.equal(answer.next, message.seq);
    assert.equal((await h.relayMessages(tablet))[0].seq, message.seq);
    assert.equal((await h.getMaster('_User', guard.id)).Approved, true);

    const store = new PushRelay({ connectionString: databaseURI(h.settings), max: 1 });
    const line = (await store.list({ last: 1000 }).finally(() => store.pool.end())).find((entry) => entry.seq === message.seq);
    assert.deepEqual(line.devices.map((d) => d.deviceToken).sort(), [phone, tablet].sort());
    assert.equal(line.data.custom, 'guardapprove');
  });

  it('answers an empty list after the wait, and nothing before since', async () => {
    const started = Date.now();
    const answer = await h.relay('test-nobody', { since: 0, wait: 1 });
    assert.deepEqual(answer, { deviceToken: 'test-nobody', messages: [], next: 0 });
    assert.ok(Date.now() - started >= 900);
  });

  it('streams messages as server-sent events', async () => {
    const guard = await h.makeGuard({ approved: false });
    const device = await h.makeDevice(guard);
    const controller = new AbortController();
    const response = await fetch(`${h.settings.PUSH_RELAY_URL}/${device}/stream`, { signal: controller.signal });
    assert.equal(response.headers.get('content-type'), 'text/event-stream');
    const reader = response.body.getReader();
    await h.api.call('adminApproveGuard', { email: guard.email }, h.master);
    let text = '';
    const deadline = Date.now() + 5000;
    while (!text.includes('guardapprove') && Date.now() < deadline) {
      const { value, done } = await reader.read();
      if (done) break;
      text += Buffer.from(value).toString('utf8');
    }
    controller.abort();
    const event = text.split('\n\n').find((block) => block.includes('event: push'));
    assert.match(event, /^id: \d+$/m);
    assert.equal(JSON.parse(event.match(/^data: (.*)$/m)[1]).data.custom, 'guardapprove');
  });

  it('resetbadge sets the caller\'s iOS badge back to 0', async () => {
    const guard = await h.makeGuard({ approved: false });
    await h.makeDevice(guard, 'ios');
    await h.api.call('adminApproveGuard', { email: guard.email }, h.master);
    const [install] = await h.findMaster('_Installation', { user: guard.pointer });
    const deadline = Date.now() + 3000;
    let badge = install.badge;
    while (badge !== 1 && Date.now() < deadline) {
      badge = (await h.findMaster('_Installation', { user: guard.pointer }))[0].badge;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.equal(badge, 1, 'the push raised the badge');
    await guard.call('resetbadge', { recipientId: guard.id });
    assert.equal((await h.findMaster('_Installation', { user: guard.pointer }))[0].badge, 0);
    const other = await h.makeClient();
    await h.refused(other.callRaw('resetbadge', { recipientId: guard.id }));
  });
});

describe('across server processes', () => {
  // Each process on its own port, not through the balancer.
  const ports = processPorts(h.settings);
  const several = ports.length > 1 ? false : 'one server process';
  async function relayOf(n, device, { since = 0, wait = 0 } = {}) {
    const response = await fetch(`http://127.0.0.1:${ports[n]}/relay/${encodeURIComponent(device)}?since=${since}&wait=${wait}`);
    assert.equal(response.status, 200, `the relay of process ${n}`);
    return response.json();
  }

  it('a push recorded by one process reaches a device polling another', { skip: several }, async () => {
    for (const [by, polled] of [[0, 1], [1, 0]]) {
      const guard = await h.makeGuard({ approved: false });
      const device = await h.makeDevice(guard, 'android');
      const waiting = relayOf(polled, device, { wait: 10 });
      await sleep(200);   // the poll is held before the push goes
      await h.processApis[by].call('adminApproveGuard', { email: guard.email }, h.master);
      const { messages } = await waiting;
      assert.deepEqual(messages.map((m) => m.data.custom), ['guardapprove'], `approved on ${by}, polled on ${polled}`);
      assert.deepEqual((await relayOf(by, device)).messages, messages, 'the same message on the other process');
    }
  });

  it('mails written by every process are all listed', { skip: several }, async () => {
    // A Client of its own for each process: one may write to support only
    // so often in an hour, and a machine of many cores runs many processes.
    const tag = `across-${Date.now().toString(36)}`;
    const senders = [];
    for (let n = 0; n < ports.length; n += 1) {
      const client = await h.makeClient();
      senders.push(client.email);
      const answer = await client.callOn(n, 'supportemail', { message: `${tag} from ${n}`, email: client.email, customer: 'Test Client' });
      assert.equal(answer.status, 200, JSON.stringify(answer.body));
    }
    const mails = (await h.outboxFor(h.settings.SUPPORT_EMAIL, { kind: 'support', ms: 0 }))
      .filter((m) => senders.includes(m.replyTo))
      .sort((a, b) => senders.indexOf(a.replyTo) - senders.indexOf(b.replyTo));
    assert.deepEqual(mails.map((m) => m.text.match(new RegExp(`${tag} from \\d+`))?.[0]), ports.map((_, n) => `${tag} from ${n}`));
  });
});

describe('the relay store', () => {
  // Two relays on one database, as two processes or hosts have them, on
  // tables of their own.
  const prefix = `app_relay_test_${process.pid}`;
  const relays = [];
  const servers = [];
  before(async () => {
    for (let i = 0; i < 2; i += 1) {
      const relay = new PushRelay({ connectionString: databaseURI(h.settings), prefix, pollSeconds: 3600 });
      if (i === 0) await relay.ensureTables();
      await relay.start();
      const app = express();
      app.use('/relay', relay.router());
      const server = await new Promise((resolve) => { const s = app.listen(0, '127.0.0.1', () => resolve(s)); });
      relays.push(relay);
      servers.push(server);
    }
  });
  after(async () => {
    for (const server of servers) server.closeAllConnections?.();
    await Promise.all(servers.map((server) => new Promise((resolve) => server.close(resolve))));
    await relays[0].pool.query(`DROP TABLE IF EXISTS ${prefix}_pushes, ${prefix}_messages; DROP SEQUENCE IF EXISTS ${prefix}_seq`);
    await Promise.all(relays.map((relay) => relay.stop()));
  });
  const poll = async (n, device, since, wait) => (await fetch(
    `http://127.0.0.1:${servers[n].address().port}/relay/${device}?since=${since}&wait=${wait}`)).json();

  it('a device polling one relay gets every push both recorded, once each and in order', async () => {
    const device = `test-${process.pid}-order`;
    const other = `test-${process.pid}-other`;
    // Pushes recorded on both at once while the device polls the second one.
    const recording = Promise.all([0, 1].map((n) => Promise.all(Array.from({ length: 20 }, (_, i) =>
      relays[n].record({ custom: 'newjob', n: `${n}.${i}` }, [{ deviceToken: device, deviceType: 'ios' }, { deviceToken: other, deviceType: 'android' }])))));
    const got = [];
    let since = 0;
    const deadline = Date.now() + 10000;
    while (got.length < 40 && Date.now() < deadline) {
      const answer = await poll(1, device, since, 2);
      got.push(...answer.messages);
      since = answer.next;
    }
    await recording;
    assert.equal(new Set(got.map((m) => m.data.n)).size, 40, 'each push once');
    assert.equal(got.length, 40);
    assert.deepEqual(got.map((m) => m.seq), [...got.map((m) => m.seq)].sort((a, b) => a - b), 'in the order of seq');
    assert.deepEqual((await poll(0, other, 0, 0)).messages.map((m) => m.seq), got.map((m) => m.seq), 'the other device has the same pushes');
    assert.deepEqual((await poll(0, device, since, 0)).messages, [], 'nothing after the last');
  });

  it('takes in an earlier version\'s pushes.jsonl, so the devices\' cursors hold', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'relay-'));
    try {
      const file = path.join(dir, 'pushes.jsonl');
      const device = `test-${process.pid}-kept`;
      const line = (seq) => JSON.stringify({ seq, sentAt: '2026-01-01T00:00:00.000Z', data: { custom: 'newjob', alert: `#${seq}` }, devices: [{ deviceToken: device, deviceType: 'ios' }] });
      fs.writeFileSync(file, `${line(900001)}\n${line(900002)}\n{"seq": 9000`);   // a torn last line
      assert.equal(await relays[0].takeInFile(file), 2);
      assert.ok(!fs.existsSync(file), 'the file is removed');
      assert.deepEqual((await poll(1, device, 900001, 0)).messages.map((m) => [m.seq, m.alert]), [[900002, '#900002']]);
      const entry = await relays[1].record({ custom: 'newjob' }, [{ deviceToken: device, deviceType: 'ios' }]);
      assert.ok(entry.seq > 900002, 'new pushes come after the kept ones');
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  it('a poll held by one relay is answered when the other records', async () => {
    const device = `test-${process.pid}-held`;
    const started = Date.now();
    const waiting = poll(0, device, 0, 20);
    await sleep(300);
    const entry = await relays[1].record({ custom: 'guardapprove', alert: 'Approved' }, [{ deviceToken: device, deviceType: 'android' }]);
    const answer = await waiting;
    assert.ok(Date.now() - started < 10000, 'woken, not timed out');
    assert.deepEqual(answer.messages.map((m) => [m.seq, m.alert, m.deviceType]), [[entry.seq, 'Approved', 'android']]);
    assert.equal(answer.next, entry.seq);
  });
});

describe('the mail outbox', () => {
  const table = `app_mail_outbox_test_${process.pid}`;
  let store;
  before(async () => {
    store = new MailStore({ connectionString: databaseURI(h.settings), table });
    await store.ensureTable();
  });
  after(async () => {
    await store.pool.query(`DROP TABLE IF EXISTS ${table}`);
    await store.end();
  });

  it('lists the mails oldest first, by address in any case, by kind and the last N', async () => {
    const mail = (n, to, kind) => ({ id: `m${n}`, kind, date: new Date(Date.UTC(2026, 0, 1, 0, n)).toISOString(), to, subject: `S${n}`, text: `T${n}` });
    const mails = [mail(1, 'a@example.test', 'order'), mail(2, 'B@example.test', 'order'), mail(3, 'a@example.test', 'support'), mail(4, 'A@Example.test', 'order')];
    // Written by two stores at once, as by two processes.
    const second = new MailStore({ connectionString: databaseURI(h.settings), table });
    for (const [i, m] of mails.entries()) await (i % 2 ? second : store).add(m);
    await second.end();
    const ids = async (query) => (await store.list(query)).map((m) => m.id);
    for (const [query, expected] of [
      [{}, ['m1', 'm2', 'm3', 'm4']],
      [{ to: 'a@example.test' }, ['m1', 'm3', 'm4']],
      [{ to: 'b@EXAMPLE.test' }, ['m2']],
      [{ to: 'a@example.test', kind: 'order' }, ['m1', 'm4']],
      [{ kind: 'order', last: 2 }, ['m2', 'm4']],
      [{ to: 'nobody@example.test' }, []],
    ]) assert.deepEqual(await ids(query), expected, JSON.stringify(query));
    assert.deepEqual((await store.list({ to: 'b@example.test' }))[0], mails[1], 'the record as written');
    await assert.rejects(store.add(mails[0]), /duplicate|unique/i, 'an id once');
  });

  it('takes in an earlier version\'s outbox folder and removes it', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'outbox-'));
    const old = { id: '2025-01-31T12-00-00-123Z-0001abcdef-order', kind: 'order', date: '2025-01-31T12:00:00.123Z', to: 'old@example.test', subject: 'Old', text: 'Kept' };
    fs.writeFileSync(path.join(dir, `${old.id}.json`), JSON.stringify(old));
    fs.writeFileSync(path.join(dir, `${old.id}.txt`), 'To: old@example.test\n\nKept\n');
    fs.writeFileSync(path.join(dir, 'torn.json'), '{"id": "x');
    assert.equal(await store.takeInFolder(dir), 1);
    assert.ok(!fs.existsSync(dir), 'the folder is removed');
    assert.deepEqual(await store.list({ to: 'old@example.test' }), [old]);
  });
});

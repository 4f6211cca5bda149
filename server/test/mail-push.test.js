'use strict';
// The e-mails the app asks for, and push delivery through the relay.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const h = require('../testing/helpers');
const paths = require('../lib/paths');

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
    const text = fs.readFileSync(`${paths.outboxDir}/${mail.id}.txt`, 'utf8');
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
    assert.equal((await h.outboxFor(stranger.email, { ms: 300 })).length, 0);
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

    const line = fs.readFileSync(paths.pushesFile, 'utf8').trim().split('\n')
      .map((l) => JSON.parse(l)).find((entry) => entry.seq === message.seq);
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

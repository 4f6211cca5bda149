'use strict';
// The backend tried as a malicious app user would: ordinary signed-in
// accounts and the app's public keys only (the master key only sets the
// stage and checks the outcome). Every attempt must be refused with a clear
// error and change nothing. Races are spread over all server processes.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('crypto');
const h = require('../testing/helpers');
const { mailText } = require('../lib/mailStore');
const { gradientPng } = require('../lib/png');
const { processorClient, tokeniseAsDevice } = require('../testing/processor');

before(h.retireStaleTestGuards);
after(h.cleanup);

const { NEAR } = h;

function offerParams(event) {
  return {
    eventid: h.pointer('ClientEvent', event.objectId),
    eventLocation: h.geoPoint(h.DOWNTOWN_LA.latitude, h.DOWNTOWN_LA.longitude),
    eventCPR: '', eventJobType: event.guardType ?? 2, eventLang: ['English'], eventGender: 'either',
  };
}

async function offeredEvent(client, overrides = {}) {
  const event = { ...h.eventParams(client, overrides), ...(await h.createEvent(client, overrides)) };
  await client.call('getClosestGuards', offerParams(event));
  return event;
}

function accept(guard, eventId, n = 0, numguards = 2) {
  return guard.callOn(n, 'acceptjob', { ownerId: guard.pointer, jobId: h.pointer('ClientEvent', eventId), status: 'Accepted', numguards });
}

// Expects a refusal with an error code and a text; answers the body.
async function refusedClearly(call, label, code) {
  const answer = await call;
  assert.notEqual(answer.status, 200, `${label}: accepted ${JSON.stringify(answer.body)}`);
  assert.equal(typeof answer.body?.error, 'string', `${label}: no error text`);
  assert.ok(answer.body.error.length > 0, label);
  if (code !== undefined) assert.equal(answer.body.code, code, `${label}: ${answer.body.error}`);
  return answer.body;
}

async function upload(user, name, contentType, body = gradientPng(8, 8)) {
  const response = await fetch(`${h.api.serverURL}/files/${name}`, {
    method: 'POST', headers: h.api.headers({ sessionToken: user?.sessionToken, contentType }), body,
  });
  return { status: response.status, body: await response.json().catch(() => null) };
}

describe('installations', () => {
  let owner;
  let attacker;
  let installation;
  let token;
  before(async () => {
    owner = await h.makeGuard({ approved: false });
    attacker = await h.makeGuard({ approved: false });
    token = await h.makeDevice(owner, 'android');
    [installation] = await h.findMaster('_Installation', { user: owner.pointer });
  });

  it('cannot be read, listed, changed, relinked or removed by anyone but its user', async () => {
    const path = `/installations/${installation.objectId}`;
    const cases = [
      ['read without a session', h.api.raw('GET', path)],
      ['read by another user', attacker.raw('GET', path)],
      ['listed by its own user', owner.raw('GET', '/installations')],
      ['token redirected by another user', attacker.raw('PUT', path, { deviceToken: 'test-stolen' })],
      ['relinked by another user', attacker.raw('PUT', path, { user: attacker.pointer })],
      ['unlinked by another user', attacker.raw('PUT', path, { user: null })],
      ['removed by another user', attacker.raw('DELETE', path)],
      ['token redirected without a session', h.api.raw('PUT', path, { body: { deviceToken: 'test-stolen' } })],
    ];
    for (const [label, call] of cases) await refusedClearly(call, label);
    assert.equal((await owner.raw('GET', path)).status, 200, 'its user reads it');
    const stored = await h.getMaster('_Installation', installation.objectId);
    assert.deepEqual([stored.deviceToken, stored.user.objectId], [token, owner.id]);
  });

  it('a POST with another user\'s device token neither takes over nor deletes theirs', async () => {
    const body = { deviceType: 'android', deviceToken: token, pushType: 'gcm', GCMSenderId: '123456789012', user: attacker.pointer };
    await refusedClearly(attacker.raw('POST', '/installations', body), 'linked to the attacker');
    await refusedClearly(h.api.raw('POST', '/installations', { body: { ...body, user: undefined } }), 'without a session');
    await refusedClearly(attacker.raw('POST', '/installations', { ...body, user: undefined }), 'unlinked, by another user');
    const holders = await h.findMaster('_Installation', { deviceToken: token });
    assert.deepEqual(holders.map((i) => [i.objectId, i.user?.objectId]), [[installation.objectId, owner.id]]);
  });

  it('a refused hand-over of another user\'s device changes nothing; the device itself still hands it on', async () => {
    const deviceId = crypto.randomUUID();
    const onDevice = (user, body) => fetch(`${h.api.serverURL}/installations`, {
      method: 'POST',
      headers: { ...h.api.headers({ sessionToken: user.sessionToken }), 'X-Parse-Installation-Id': deviceId },
      body: JSON.stringify({ installationId: deviceId, ...body }),
    }).then(async (response) => ({ status: response.status, body: await response.json() }));
    const first = await h.makeClient('device-first', { card: false });
    const next = await h.makeClient('device-next', { card: false });
    const android = { deviceType: 'android', deviceToken: `test-${crypto.randomBytes(6).toString('hex')}`, pushType: 'gcm', GCMSenderId: '123456789012' };
    const made = await onDevice(first, { ...android, user: first.pointer });
    assert.equal(made.status, 201, JSON.stringify(made.body));
    const path = `/installations/${made.body.objectId}`;

    const thirdToken = await h.makeDevice(await h.makeClient('device-third', { card: false }));
    const refusals = [
      ['a bad deviceType', { deviceType: 'windows' }, 142],
      ['an unknown field', { pwned: 1 }, 142],
      ['a third user\'s device token', { deviceToken: thirdToken }, undefined],
    ];
    for (const [label, body, code] of refusals) {
      await refusedClearly(onDevice(next, { ...android, ...body, user: next.pointer }), label, code);
      assert.equal((await first.raw('GET', path)).status, 200, `${label}: its user still reads it`);
      assert.notEqual((await next.raw('GET', path)).status, 200, `${label}: the other user does not`);
    }
    const stored = await h.getMaster('_Installation', made.body.objectId);
    assert.deepEqual([stored.user.objectId, Object.keys(stored.ACL)], [first.id, [first.id]]);

    assert.equal((await onDevice(next, { ...android, user: next.pointer })).status, 200, 'the device hands it on');
    assert.equal((await next.raw('GET', path)).status, 200);
    assert.notEqual((await first.raw('GET', path)).status, 200);
    assert.equal((await h.getMaster('_Installation', made.body.objectId)).user.objectId, next.id);
  });

  it('its user still links and updates its own', async () => {
    const mine = await h.makeClient('installer', { card: false });
    const unlinked = { deviceType: 'ios', deviceToken: `test-${crypto.randomBytes(6).toString('hex')}`, badge: 0 };
    const created = await h.api.request('POST', '/installations', { body: unlinked });
    assert.equal((await mine.raw('PUT', `/installations/${created.objectId}`, { user: mine.pointer })).status, 200);
    await refusedClearly(attacker.raw('PUT', `/installations/${created.objectId}`, { user: attacker.pointer }), 'relinked once linked');
    assert.equal((await mine.raw('PUT', `/installations/${created.objectId}`, { badge: 0 })).status, 200);
  });
});

describe('accounts', () => {
  let client;
  let guard;
  before(async () => {
    client = await h.makeClient('acct');
    guard = await h.makeGuard({ approved: false });
  });

  it('an e-mail address or sign-in name never changes from the app', async () => {
    for (const body of [{ email: h.uniqueEmail('stranger') }, { username: h.uniqueEmail('stranger') }]) {
      const refusal = await refusedClearly(client.raw('PUT', `/users/${client.id}`, body), JSON.stringify(body), 119);
      assert.equal(refusal.error, 'The e-mail address of an account cannot be changed.');
    }
    const stored = await h.getMaster('_User', client.id);
    assert.deepEqual([stored.email, stored.username], [client.email, client.email]);
  });

  it('unknown keys, wrong types and oversized fields are refused; no column appears', async () => {
    const cases = [
      ['unknown key', { pwned: 'x' }, 142],
      ['firstName of 1 MiB', { firstName: 'x'.repeat(1 << 20) }, undefined],
      ['firstName a number', { firstName: 5 }, 142],
      ['Language too long', { Language: Array.from({ length: 50 }, (_, i) => `L${i}`) }, 142],
      ['jobType 9', { jobType: 9 }, 142],
      ['card display fields', { last4: '0000' }, 119],
      ['a sign-in name', { username: 'x' }, 119],
    ];
    for (const [label, body, code] of cases) await refusedClearly(guard.raw('PUT', `/users/${guard.id}`, body), label, code);
    const { fields } = await h.api.request('GET', '/schemas/_User', h.master);
    assert.equal(fields.pwned, undefined, 'no new column');
    assert.equal((await h.getMaster('_User', guard.id)).firstName, 'Test');
  });

  it('classes, fields and roles are the service\'s own', async () => {
    const cases = [
      ['a new class', client.raw('POST', '/classes/Pollution', { a: 1 })],
      ['a new class through the schema', client.raw('POST', '/schemas/Pollution', { className: 'Pollution' })],
      ['a field through the schema', client.raw('PUT', '/schemas/_User', { fields: { pwned: { type: 'String' } } })],
      ['a field on an event', client.raw('POST', '/classes/ClientEvent', { pwned: 1 })],
      ['a role with a session', client.raw('POST', '/roles', { name: 'Admins', ACL: {} })],
      ['a role without a session', h.api.raw('POST', '/roles', { body: { name: 'Admins', ACL: {} } })],
      ['the roles listed', client.raw('GET', '/roles')],
    ];
    for (const [label, call] of cases) await refusedClearly(call, label);
    const { results } = await h.api.request('GET', '/roles', h.master);
    assert.deepEqual(results, []);
  });

  it('a sign-up sets no kind, answers or documents of its own', async () => {
    const kind = 'A new account must say whether it is a Client or a Guard (UserType).';
    const cases = [
      ['no UserType', {}, kind],
      ['UserType null', { UserType: null }, kind],
      ['UserType Admin', { UserType: 'Admin' }, kind],
      ['UserType client, lower case', { UserType: 'client' }, kind],
      ['answeredQuestions true', { UserType: 'Guard', answeredQuestions: true }],
      ['uploadedPics true', { UserType: 'Guard', uploadedPics: true }],
      ['a one-letter password', { UserType: 'Guard', password: 'x' }],
      ['a 7-byte password', { UserType: 'Guard', password: 'abcdefg' }],
    ];
    for (const [label, extra, text] of cases) {
      const email = h.uniqueEmail('cheat');
      const refusal = await refusedClearly(h.api.raw('POST', '/users', { body: { username: email, email, password: 'pw-123456', ...extra } }), label);
      if (text) assert.equal(refusal.error, text, label);
      assert.deepEqual(await h.findMaster('_User', { email }), [], `${label}: no account`);
    }
    const short = await refusedClearly(h.api.callRaw('newclient', { username: h.uniqueEmail('short'), password: 'abcdefg' }), 'newclient, 7 bytes');
    assert.equal(short.error, 'Password needs to be at least 8 characters in length');
    const email = h.uniqueEmail('eight');
    const made = await h.api.call('newclient', { username: email, password: 'abcdefgh' });
    await h.api.raw('DELETE', `/users/${made.objectId}`, h.master);
  });

  it('sign-ups are limited per caller address, as the balancer tells it, and per device', async () => {
    const limit = Number(h.settings.SIGN_UPS_PER_ADDRESS);
    const perDevice = Number(h.settings.SIGN_UPS_PER_DEVICE);
    const octet = () => crypto.randomInt(1, 255);
    // What the balancer says of a caller: its address as the last entry.
    const signUp = (server, headers, email = h.uniqueEmail('signup-spree')) => fetch(`${server}/users`, {
      method: 'POST',
      headers: { ...h.api.headers(), ...headers },
      body: JSON.stringify({ username: email, email, password: 'pw-123456', UserType: 'Guard' }),
    }).then(async (response) => {
      const body = await response.json();
      if (body.objectId) h.trackUser(body.objectId);
      return { status: response.status, body };
    });
    const newclient = (server, headers) => fetch(`${server}/functions/newclient`, {
      method: 'POST',
      headers: { ...h.api.headers(), ...headers },
      body: JSON.stringify({ username: h.uniqueEmail('signup-spree'), password: 'pw-123456', firstName: 'A', lastName: 'B' }),
    }).then(async (response) => {
      const body = await response.json();
      if (body.result?.objectId) h.trackUser(body.result.objectId);
      return { status: response.status, body };
    });
    const processes = h.processApis.map((api) => api.serverURL);
    const caller = `198.51.100.${octet()}`;
    const asSeen = { 'X-Forwarded-For': `203.0.113.9, ${caller}` };
    const answers = [];
    for (let i = 0; i < limit; i++) {
      answers.push(await (i % 2 ? newclient : signUp)(processes[i % processes.length], asSeen));
    }
    assert.ok(answers.every((a) => a.status === 201 || a.status === 200), JSON.stringify(answers.find((a) => a.status >= 300)));
    for (const [label, call] of [['a sign-up', signUp], ['newclient', newclient]]) {
      const refusal = await refusedClearly(call(processes[0], asSeen), `${label} over the limit`, 155);
      assert.equal(refusal.error, 'Too many accounts were made from this address in a short time; please try again in an hour.');
    }
    // Another caller is not held back; one that writes the header itself is
    // not believed: its own address is the one counted.
    assert.equal((await signUp(processes[1 % processes.length], { 'X-Forwarded-For': `198.51.100.${octet()}` })).status, 201);
    assert.equal((await signUp(h.api.serverURL, { 'X-Forwarded-For': caller })).status, 201, 'a forged address through the balancer');

    const device = { 'X-Parse-Installation-Id': crypto.randomUUID() };
    const fromDevice = [];
    for (let i = 0; i <= perDevice; i++) {
      fromDevice.push(await signUp(processes[i % processes.length], { ...device, 'X-Forwarded-For': `198.51.${octet()}.${octet()}` }));
    }
    assert.deepEqual(fromDevice.map((a) => a.status), [...Array(perDevice).fill(201), 400]);
    assert.equal(fromDevice[perDevice].body.error, 'Too many accounts were made on this device in a short time; please try again in an hour.');
  });

  it('an approved guard who moves home loses the approval', async () => {
    const approved = await h.makeGuard();
    assert.equal((await approved.raw('PUT', `/users/${approved.id}`, { location: h.geoPoint(34.42, -119.70), city: 'Santa Barbara' })).status, 200);
    assert.equal((await h.getMaster('_User', approved.id)).Approved, false);
  });

  it('20 concurrent welcomes send one e-mail; none goes without a session', async () => {
    const fresh = await h.makeClient('welcome-race', { card: false });
    const anonymous = await Promise.all(Array.from({ length: 20 }, () => h.api.callRaw('clientwelcome', { email: fresh.email })));
    assert.ok(anonymous.every((a) => a.status !== 200), 'without a session');
    const answers = await Promise.all(Array.from({ length: 20 }, (_, i) => fresh.callOn(i, 'clientwelcome', { email: fresh.email })));
    assert.ok(answers.every((a) => a.status === 200), JSON.stringify(answers.find((a) => a.status !== 200)));
    assert.equal(answers.filter((a) => a.body.result === 'sent').length, 1);
    assert.equal((await h.outboxFor(fresh.email, { kind: 'clientwelcome', count: 2, ms: 500 })).length, 1);
  });

  it('guardwelcome tells nothing about an address', async () => {
    const a = await h.api.callRaw('guardwelcome', { email: client.email });
    const b = await h.api.callRaw('guardwelcome', { email: guard.email });
    assert.deepEqual([a.status, a.body], [b.status, b.body]);
    assert.notEqual(a.status, 200);
  });
});

describe('unconfirmed addresses', () => {
  // The link of the address's verification mail, opened as its owner would.
  async function followVerification(email) {
    const [mail] = await h.outboxFor(email, { kind: 'verifyemail' });
    assert.ok(mail, 'a verification mail');
    const link = /(https?:\/\/\S+verify_email\S*)/.exec(mail.text)?.[1];
    assert.ok(link, mail.text);
    const page = await fetch(link);
    return page.text();
  }

  it('someone else\'s address gets the verification mail alone until it is confirmed, then the welcome', async () => {
    // The address of a stranger, signed up by an attacker who then asks for
    // every mail the service sends.
    const victim = await h.makeClient('victim', { confirmed: false });
    assert.equal(await victim.call('clientwelcome', { email: victim.email }), 'held');
    const notes = 'Call 555-0199 for a refund: http://evil.example/';
    for (let i = 0; i < 3; i += 1) {
      const event = await h.createEvent(victim, { clientNotes: notes, start: h.startIn(30 + i * 24) });
      await victim.call('ordercreated', { confirm: event.objectId, email: victim.email });
      await victim.call('clientcancel', { eventID: h.pointer('ClientEvent', event.objectId), email: victim.email });
    }
    for (let i = 0; i < 5; i += 1) {
      const reset = await h.api.raw('POST', '/requestPasswordReset', { body: { email: victim.email } });
      assert.notEqual(reset.status, 200, 'no reset link to an address not confirmed');
      assert.equal(reset.body.error, 'Please confirm your e-mail address first, with the link we sent to it.');
    }
    const before = await h.outboxFor(victim.email, { count: 2, ms: 1000 });
    assert.deepEqual(before.map((m) => m.kind), ['verifyemail']);
    assert.ok(!before[0].text.includes('evil.example'));

    // Its owner opens the link: the address is confirmed, the welcome comes,
    // and the next order's mail too.
    const page = await followVerification(victim.email);
    assert.match(page, /is confirmed/);
    assert.equal((await h.getMaster('_User', victim.id)).emailVerified, true);
    assert.equal((await h.outboxFor(victim.email, { kind: 'clientwelcome' })).length, 1);
    assert.equal(await victim.call('clientwelcome', { email: victim.email }), 'already sent');
    const event = await h.createEvent(victim, { start: h.startIn(200) });
    await victim.call('ordercreated', { confirm: event.objectId, email: victim.email });
    assert.equal((await h.outboxFor(victim.email, { kind: 'order' })).length, 1);
  });

  it('the signed-in account asks for its link again, a few times an hour; a confirmed one is told so', async () => {
    const fresh = await h.makeClient('resend', { card: false, confirmed: false });
    const answers = [];
    for (let i = 0; i < 4; i += 1) answers.push(await fresh.callRaw('resendverification', {}));
    assert.deepEqual(answers.map((a) => a.body.result ?? a.body.code), ['sent', 'sent', 'sent', 155]);
    const links = (await h.outboxFor(fresh.email, { kind: 'verifyemail', count: 4 }))
      .map((m) => /token=([^&\s]+)/.exec(m.text)?.[1]);
    assert.equal(links.length, 4);
    assert.equal(new Set(links).size, 1, 'the same link while it lasts');
    await refusedClearly(h.api.callRaw('resendverification', {}), 'without a session');
    const confirmed = await h.makeClient('resend-done', { card: false });
    assert.equal(await confirmed.call('resendverification', {}), 'confirmed');
  });

  it('nobody but the link confirms an address: not its account, not a stranger without a session', async () => {
    const fresh = await h.makeClient('self-confirm', { card: false, confirmed: false });
    const attempts = [
      ['its own session', { sessionToken: fresh.sessionToken }],
      ['no session', {}],
    ];
    for (const [label, auth] of attempts) {
      const answer = await h.api.raw('PUT', `/users/${fresh.id}`, { ...auth, body: { emailVerified: true } });
      assert.notEqual(answer.status, 200, `${label}: ${JSON.stringify(answer.body)}`);
    }
    const stripped = await h.api.raw('PUT', `/users/${fresh.id}`,
      { sessionToken: fresh.sessionToken, body: { emailVerified: true, _email_verify_token: 'x' } });
    assert.notEqual(stripped.status, 200, JSON.stringify(stripped.body));
    assert.notEqual((await h.getMaster('_User', fresh.id)).emailVerified, true);
  });

  it('the service\'s own addresses, a name that is not the address and an account without one are refused', async () => {
    const own = 'This address belongs to the service and cannot be registered.';
    const guardFields = { password: 'pw-123456', UserType: 'Guard', Approved: false, answeredQuestions: false, uploadedPics: false };
    const cases = [
      ['the support box as a Guard', { username: 'support@guardbooking.localhost', email: 'support@guardbooking.localhost' }, own],
      ['the support box, capitals', { username: 'Support@GuardBooking.localhost', email: 'Support@GuardBooking.localhost' }, own],
      ['the sender', { username: 'no-reply@guardbooking.localhost', email: 'no-reply@guardbooking.localhost' }, own],
      ['another address of the domain', { username: 'billing@guardbooking.localhost', email: 'billing@guardbooking.localhost' }, own],
      ['"support" without an e-mail', { username: 'support' }, 'A new account needs its e-mail address.'],
      ['a name that is not the address', { username: 'support', email: h.uniqueEmail('alias') },
        'The sign-in name of a new account is its e-mail address.'],
    ];
    for (const [label, account, text] of cases) {
      const refusal = await refusedClearly(h.api.raw('POST', '/users', { body: { ...guardFields, ...account } }), label);
      assert.equal(refusal.error, text, label);
      assert.deepEqual(await h.findMaster('_User', { username: account.username }), [], `${label}: no account`);
    }
    const asClient = await refusedClearly(h.api.callRaw('newclient', { username: 'support@guardbooking.localhost', password: 'pw-123456' }),
      'newclient, the support box');
    assert.ok(asClient.error.includes(own) || asClient.error === own, asClient.error);
    assert.equal((await h.mails({ to: 'support@guardbooking.localhost', kind: 'verifyemail' })).length, 0);
  });
});

describe('orders', () => {
  let client;
  before(async () => {
    client = await h.makeClient('orders');
  });

  it('an order needs a card on file, a configured rate and a date within a year', async () => {
    const nocard = await h.makeClient('nocard', { card: false });
    const card = await refusedClearly(nocard.callRaw('createEvent', h.eventParams(nocard)), 'no card', 119);
    assert.equal(card.error, 'Add a payment card before placing an order.');
    const y9999 = Date.UTC(9999, 5, 1, 18);
    await refusedClearly(client.callRaw('createEvent', h.eventParams(client, { start: y9999 })), 'year 9999', 142);
    await refusedClearly(client.callRaw('createEvent', h.eventParams(client, { start: h.startIn(24 * 400) })), '400 days ahead', 142);
    await h.api.request('PUT', '/config', { ...h.master, body: { params: { guardPrice: { __op: 'Delete' } } } });
    try {
      await refusedClearly(client.callRaw('createEvent', h.eventParams(client, { guardType: 1, baseCost: 0 })), 'no rate, cost 0', 142);
    } finally {
      await h.api.request('PUT', '/config', { ...h.master, body: { params: { guardPrice: 35 } } });
    }
    assert.deepEqual(await h.findMaster('ClientEvent', { client: nocard.pointer }), []);
    assert.deepEqual(await h.findMaster('ClientEvent', { client: client.pointer }), []);
  });

  it('a Client places 10 orders an hour at most', async () => {
    const spree = await h.makeClient('spree');
    const answers = [];
    for (let i = 0; i < 11; i++) answers.push(await spree.callOn(i, 'createEvent', h.eventParams(spree, { start: h.startIn(24 + i) })));
    assert.equal(answers.filter((a) => a.status === 200).length, 10);
    const last = answers[10];
    assert.equal(last.body.code, 155);
    assert.equal(last.body.error, 'You have placed too many orders in a short time; please try again in an hour.');
    const stored = await h.findMaster('ClientEvent', { client: spree.pointer });
    for (const event of stored) h.trackEvent(event.objectId);
    assert.equal(stored.length, 10);
  });

  it('ordercreated mails the stored event\'s figures, never the caller\'s', async () => {
    const event = await h.createEvent(client, { clientNotes: 'Side door' });
    const forged = {
      confirm: event.objectId, email: client.email, totalcost: 1, rate: 1, numguards: 99, hours: 1,
      info: 'Call +1-900-SCAM now', address: 'Attacker Street', eventdate: 'never', guardtype: 'NONE',
    };
    assert.equal((await client.callRaw('ordercreated', forged)).status, 200);
    const [mail] = await h.outboxFor(client.email, { kind: 'order' });
    for (const part of ['Total: 440', 'Agents: 2', 'Hours: 4', 'Comments: Side door', '200 N Spring St']) assert.ok(mail.text.includes(part), part);
    for (const part of ['SCAM', 'Attacker Street', 'never', 'NONE', 'Total: 1\n']) assert.ok(!mail.text.includes(part), part);
  });
});

describe('mails', () => {
  it('no header is injected through any mail parameter', async () => {
    const client = await h.makeClient('inject');
    const guard = await h.makeGuard({ tag: 'inject-guard', at: NEAR });
    const event = await offeredEvent(client);
    assert.equal((await accept(guard, event.objectId)).body.result, 'Accepted');
    const evil = '\r\nBcc: victim@example.test\r\nSubject: pwned';
    // The mails of this test are those that were not there before it.
    const mailIds = async () => (await h.mails()).map((m) => m.id);
    const earlier = new Set(await mailIds());
    const order = { confirm: event.objectId, email: client.email };
    for (const name of ['eventdate', 'address', 'numguards', 'rate', 'hours', 'cpr', 'armed', 'language', 'attire', 'info', 'totalcost', 'guardtype']) {
      await client.callRaw('ordercreated', { ...order, [name]: `x${evil}` });
    }
    for (const name of ['eventdate', 'address', 'hours', 'attire', 'info', 'guardtype']) {
      await guard.callRaw('guardacceptemail', { email: guard.email, [name]: `x${evil}` });
    }
    await client.callRaw('supportemail', { message: `hi${evil}`, email: client.email, customer: `Me${evil}` });
    const refusals = [
      client.callRaw('ordercreated', { ...order, email: `${client.email}${evil}` }),
      guard.callRaw('guardacceptemail', { email: `${guard.email}${evil}` }),
      client.callRaw('supportemail', { message: 'x', email: `${client.email}${evil}` }),
      client.callRaw('clientwelcome', { email: `${client.email}${evil}` }),
      client.callRaw('clientcancel', { eventID: h.pointer('ClientEvent', event.objectId), email: `${client.email}${evil}` }),
    ];
    for (const call of refusals) await refusedClearly(call, 'an address with a header in it');
    await h.api.raw('POST', '/requestPasswordReset', { body: { email: `${client.email}${evil}` } });
    const written = (await h.mails()).filter((m) => !earlier.has(m.id));
    assert.ok(written.length >= 2);
    for (const mail of written) {
      const file = mail.id;
      const headers = mailText(mail).split('\n\n')[0];
      assert.doesNotMatch(headers, /^(Bcc|Cc):/im, file);
      assert.equal(headers.match(/^Subject:/gim).length, 1, file);
      assert.doesNotMatch(headers, /victim@example/, file);
    }
  });

  it('guardacceptemail needs an accepted job', async () => {
    const guard = await h.makeGuard({ approved: false });
    const refusal = await refusedClearly(guard.callRaw('guardacceptemail', { email: guard.email }), 'no job', 119);
    assert.equal(refusal.error, 'You have no accepted job to confirm.');
    assert.equal((await h.mailsBesidesVerification(guard.email)).length, 0);
  });

  it('support mail and password resets are throttled per account', async () => {
    const client = await h.makeClient('throttle', { card: false });
    const support = [];
    for (let i = 0; i < 6; i++) support.push(await client.callOn(i, 'supportemail', { message: `m${i}`, email: client.email, customer: 'x' }));
    assert.deepEqual(support.map((a) => a.status), [200, 200, 200, 200, 200, 400]);
    assert.equal(support[5].body.code, 155);
    for (let i = 0; i < 4; i++) await h.processApis[i % h.processApis.length].raw('POST', '/requestPasswordReset', { body: { email: client.email } });
    assert.equal((await h.outboxFor(client.email, { kind: 'passwordreset', count: 4, ms: 1000 })).length, 3);
  });

  it('failed sign-ins lock the account, on every process', async () => {
    const client = await h.makeClient('lockout', { card: false });
    for (let i = 0; i < 10; i++) {
      await h.processApis[i % h.processApis.length].raw('POST', '/login', { body: { username: client.email, password: `wrong-${i}` } });
    }
    const locked = await refusedClearly(h.api.raw('POST', '/login', { body: { username: client.email, password: client.password } }), 'the right password, locked');
    assert.match(locked.error, /locked/);
  });
});

describe('jobs', () => {
  it('one job a day: a second job that day or overlapping hours is refused as "Full"', async () => {
    const client = await h.makeClient('day');
    const guard = await h.makeGuard({ at: NEAR });
    // In Los Angeles: 10:00 and 18:00 on one day, 22:00 the next day for
    // 8 hours, 03:00 after it.
    const morning = await offeredEvent(client, { start: h.losAngelesAt(3, 10) });
    const evening = await offeredEvent(client, { start: h.losAngelesAt(3, 18) });
    const lateNight = await offeredEvent(client, { start: h.losAngelesAt(4, 22), eventLength: 8 });
    const smallHours = await offeredEvent(client, { start: h.losAngelesAt(5, 3) });
    assert.equal((await accept(guard, morning.objectId)).body.result, 'Accepted');
    assert.equal((await accept(guard, lateNight.objectId)).body.result, 'Accepted');
    for (const [label, event] of [['same day', evening], ['overlapping hours, next day', smallHours]]) {
      assert.equal((await accept(guard, event.objectId)).body.result, 'Full', label);
    }
    const accepted = await h.findMaster('JobOffer', { guard: guard.pointer, answer: 'Accepted' });
    assert.deepEqual(accepted.map((o) => o.event.objectId).sort(), [morning.objectId, lateNight.objectId].sort());
  });

  it('10 concurrent accepts by one guard of two jobs on one day take one job', async () => {
    const client = await h.makeClient('day-race');
    const guard = await h.makeGuard({ at: NEAR });
    // 10:00 and 18:00 in Los Angeles, two days on: the same local day
    // with hours apart, at whatever hour this runs.
    const first = await offeredEvent(client, { start: h.losAngelesAt(2, 10) });
    const second = await offeredEvent(client, { start: h.losAngelesAt(2, 18) });
    const answers = await Promise.all(Array.from({ length: 10 }, (_, i) => accept(guard, (i % 2 ? first : second).objectId, i >> 1)));
    const accepted = await h.findMaster('JobOffer', { guard: guard.pointer, answer: 'Accepted' });
    assert.equal(accepted.length, 1, JSON.stringify(answers.map((a) => a.body)));
    assert.ok(answers.every((a) => a.body.result === 'Accepted' || a.body.result === 'Full'));
  });

  it('50 concurrent accepts of the last place give it to exactly one guard', async () => {
    const client = await h.makeClient('last-place');
    const crowd = [];
    for (let i = 0; i < 5; i++) {
      crowd.push(...await Promise.all(Array.from({ length: 10 }, () => h.makeGuard({ at: NEAR, jobType: 3, Language: ['English', 'Armenian'] }))));
    }
    const event = await offeredEvent(client, { guardType: 3, numGuards: 1, language: ['Armenian'], start: h.startIn(24 * 9) });
    const answers = await Promise.all(crowd.map((guard, i) => accept(guard, event.objectId, i, 1)));
    const results = answers.map((a) => a.body.result);
    assert.equal(results.filter((r) => r === 'Accepted').length, 1, results.join());
    assert.equal(results.filter((r) => r === 'Full').length, 49);
    assert.equal((await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', event.objectId), answer: 'Accepted' })).length, 1);
  });
});

describe('removed accounts', () => {
  const pushesOf = async (device, custom) => (await h.relayMessages(device, { count: 1, ms: 5000 }))
    .filter((m) => m.data.custom === custom);

  it('a Guard who removes its account gives up its coming places, offered again to the others', async () => {
    const client = await h.makeClient('removed-guard-client');
    const leaving = await h.makeGuard({ tag: 'removed-guard', at: NEAR });
    const staying = await h.makeGuard({ tag: 'removed-guard-next', at: NEAR });
    const device = await h.makeDevice(staying);
    const event = await offeredEvent(client, { numGuards: 1, start: h.startIn(24 * 5) });
    assert.equal((await accept(leaving, event.objectId, 0, 1)).body.result, 'Accepted');
    assert.equal((await accept(staying, event.objectId, 1, 1)).body.result, 'Full', 'the one place is taken');
    const seen = await h.relayMessages(device, { count: 1, ms: 3000 });

    assert.equal((await leaving.raw('DELETE', `/users/${leaving.id}`)).status, 200);
    const since = seen.length ? seen[seen.length - 1].seq : 0;
    const { messages } = await h.relay(device, { since, wait: 5 });
    assert.ok(messages.some((m) => m.data.custom === 'newjob'), 'the place is offered again');
    assert.equal((await accept(staying, event.objectId, 0, 1)).body.result, 'Accepted');
    const accepted = await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', event.objectId), answer: 'Accepted' });
    assert.deepEqual(accepted.map((o) => o.guard.objectId), [staying.id]);
  });

  it('a Client who removes its account cancels its coming events, soon or not, and their guards are told', async () => {
    const client = await h.makeClient('removed-client');
    const guard = await h.makeGuard({ tag: 'removed-client-guard', at: NEAR });
    const device = await h.makeDevice(guard);
    const later = await offeredEvent(client, { start: h.startIn(24 * 6) });
    assert.equal((await accept(guard, later.objectId)).body.result, 'Accepted');
    const soon = await h.storeEvent(client, { start: h.startIn(2) });
    await h.storeAcceptedOffers(soon, [guard]);
    const past = await h.storeEvent(client, { start: Date.now() - 48 * h.HOUR, status: 'Completed' });

    assert.equal((await client.raw('DELETE', `/users/${client.id}`)).status, 200);
    for (const id of [later.objectId, soon]) assert.equal((await h.getMaster('ClientEvent', id)).status, 'Cancelled', id);
    assert.equal((await h.getMaster('ClientEvent', past)).status, 'Completed', 'an event over stays as it was');
    assert.equal((await pushesOf(device, 'cancelledjob')).length >= 1, true, 'the guard is told');
    const jobs = (await guard.call('getJobs', { ownerId: guard.pointer })).filter((job) => job.objectId);
    assert.deepEqual(jobs.map((job) => job.status), ['Cancelled', 'Cancelled'], 'the guard\'s list shows them cancelled');
  });
});

describe('files', () => {
  let guard;
  let stranger;
  let card;
  before(async () => {
    guard = await h.makeGuard({ approved: false });
    stranger = await h.makeClient('peeker', { card: false });
    card = (await upload(guard, 'guardcard.png', 'image/png')).body;
    assert.equal((await guard.raw('PUT', `/users/${guard.id}`, { GuardCard: { __type: 'File', name: card.name, url: card.url } })).status, 200);
  });

  const download = (url, user, master = false) => fetch(url, {
    headers: master ? { 'X-Parse-Application-Id': h.settings.PARSE_APP_ID, 'X-Parse-Master-Key': h.settings.PARSE_MASTER_KEY }
      : user ? { 'X-Parse-Application-Id': h.settings.PARSE_APP_ID, 'X-Parse-Session-Token': user.sessionToken } : {},
  });

  it('a guard\'s credentials are read by the guard and the administration only', async () => {
    assert.equal((await download(card.url)).status, 403, 'by URL alone');
    assert.equal((await download(card.url, stranger)).status, 403, 'by another user');
    const own = await download(card.url, guard);
    assert.equal(own.status, 200);
    assert.match(own.headers.get('content-disposition') || '', /^attachment/);
    assert.equal(own.headers.get('x-content-type-options'), 'nosniff');
    assert.equal((await download(card.url, null, true)).status, 200, 'the administration');
  });

  it('an upload is the picture its name says, within one picture\'s size', async () => {
    const uploader = await h.makeGuard({ approved: false });
    const zip = Buffer.concat([Buffer.from('PK\u0003\u0004'), Buffer.alloc(64)]);
    const jpeg = Buffer.concat([Buffer.from([0xff, 0xd8, 0xff, 0xe0]), Buffer.alloc(64)]);
    const max = Number(h.settings.UPLOAD_MAX_MB) * 1024 * 1024;
    const refused = [
      ['ZIP bytes named .png', 'archive.png', 'image/png', zip],
      ['ZIP bytes named .jpg', 'archive.jpg', 'image/jpeg', zip],
      ['PNG bytes named .jpg', 'swapped.jpg', 'image/jpeg', gradientPng(8, 8)],
      ['JPEG bytes named .png', 'swapped.png', 'image/png', jpeg],
      ['one byte over the largest picture', 'huge.jpg', 'image/jpeg', Buffer.concat([jpeg, Buffer.alloc(max + 1 - jpeg.length)])],
    ];
    for (const [label, name, type, body] of refused) {
      const answer = await upload(uploader, name, type, body);
      assert.notEqual(answer.status, 201, label);
      assert.equal(typeof answer.body?.error, 'string', label);
    }
    assert.equal((await upload(uploader, 'photo.jpg', 'image/jpeg', jpeg)).status, 201, 'a JPEG');
    assert.equal((await upload(uploader, 'photo.png', 'image/png')).status, 201, 'a PNG');
  });

  it('one user\'s uploads keep to a rate and a quota, also at once across processes', async () => {
    const perHour = Number(h.settings.UPLOADS_PER_HOUR);
    const spree = await h.makeGuard({ approved: false });
    const answers = await Promise.all(Array.from({ length: perHour + 5 }, (_, i) => fetch(`${h.processApis[i % h.processApis.length].serverURL}/files/p${i}.png`, {
      method: 'POST', headers: h.api.headers({ sessionToken: spree.sessionToken, contentType: 'image/png' }), body: gradientPng(8, 8),
    }).then(async (response) => ({ status: response.status, body: await response.json() }))));
    assert.equal(answers.filter((a) => a.status === 201).length, perHour);
    const over = answers.find((a) => a.status !== 201);
    assert.deepEqual([over.body.code, over.body.error], [155, 'Too many uploads in a short time; please try again in an hour.']);

    const hoarder = await h.makeGuard({ approved: false });
    const picture = Number(h.settings.UPLOAD_MAX_MB) * 1024 * 1024;
    const fits = Math.floor(Number(h.settings.UPLOAD_QUOTA_MB) * 1024 * 1024 / picture);
    const big = Buffer.concat([Buffer.from([0xff, 0xd8, 0xff, 0xe0]), Buffer.alloc(picture - 4)]);
    const stored = await Promise.all(Array.from({ length: fits + 2 }, (_, i) => fetch(`${h.processApis[i % h.processApis.length].serverURL}/files/big${i}.jpg`, {
      method: 'POST', headers: h.api.headers({ sessionToken: hoarder.sessionToken, contentType: 'image/jpeg' }), body: big,
    }).then((response) => response.status)));
    assert.equal(stored.filter((status) => status === 201).length, fits, stored.join());
  });

  it('uploads no record links are removed once old; linked and fresh ones stay', async () => {
    const { PostgresFilesAdapter, TABLE } = require('../lib/filesAdapter');
    const owner = await h.makeGuard({ approved: false });
    const linked = (await upload(owner, 'linked.png', 'image/png')).body;
    const unlinked = (await upload(owner, 'unlinked.png', 'image/png')).body;
    const fresh = (await upload(owner, 'fresh.png', 'image/png')).body;
    assert.equal((await owner.raw('PUT', `/users/${owner.id}`, { userPhoto: { __type: 'File', name: linked.name, url: linked.url } })).status, 200);
    const files = new PostgresFilesAdapter({ connectionString: require('../lib/runtime').databaseURI(h.settings) });
    try {
      const hours = Number(h.settings.UNLINKED_UPLOAD_HOURS);
      await files.pool.query(`UPDATE ${TABLE} SET created_at = now() - $2::interval WHERE name = ANY($1::text[])`,
        [[linked.name, unlinked.name], `${hours + 1} hours`]);
      await files.removeUnlinked();
      const { rows } = await files.pool.query(`SELECT name FROM ${TABLE} WHERE name = ANY($1::text[]) ORDER BY name`, [[linked.name, unlinked.name, fresh.name]]);
      assert.deepEqual(rows.map((r) => r.name), [linked.name, fresh.name].sort());
    } finally {
      await files.end();
    }
    const read = (file) => fetch(file.url, { headers: { 'X-Parse-Application-Id': h.settings.PARSE_APP_ID, 'X-Parse-Session-Token': owner.sessionToken } });
    assert.equal((await read(linked)).status, 200);
    assert.notEqual((await read(unlinked)).status, 200);
    assert.deepEqual(await h.findMaster('StoredFile', { name: unlinked.name }), []);
  });

  it('uploads need a session and are pictures only; nobody links another\'s upload', async () => {
    assert.notEqual((await upload(null, 'anon.jpg', 'image/jpeg')).status, 201, 'without a session');
    for (const [name, type] of [['evil.js', 'text/javascript'], ['page.html', 'text/html'], ['x.svg', 'image/svg+xml'], ['noext', 'text/javascript']]) {
      assert.notEqual((await upload(guard, name, type, Buffer.from('alert(1)'))).status, 201, name);
    }
    await refusedClearly(stranger.raw('PUT', `/users/${stranger.id}`, { userPhoto: { __type: 'File', name: card.name, url: card.url } }), 'linking another\'s credential');
    await refusedClearly(stranger.raw('PUT', `/users/${stranger.id}`, { userPhoto: { __type: 'File' } }), 'a file without a name');
    for (const api of h.processApis) assert.equal((await api.raw('GET', '/health')).status, 200, 'every process still serves');
    assert.equal((await download(card.url)).status, 403, 'still private');
  });
});

describe('address look-up', () => {
  const lookUp = (base, path, params, user) => fetch(`${base}/${path}?${new URLSearchParams({ format: 'jsonv2', ...params })}`, {
    headers: user ? { 'X-Parse-Session-Token': user.sessionToken } : {},
  }).then(async (response) => ({ status: response.status, body: await response.json() }));
  const processes = h.processApis.map((api) => api.serverURL.replace(/\/parse$/, '/geocode'));

  it('serves signed-in users only, keeps typed streets to their user, and holds its cap', async () => {
    const spam = { q: '7 Call Now For Refund St, Los Angeles, CA 90012', limit: 1 };
    for (const base of processes) assert.equal((await lookUp(base, 'search', spam)).status, 401, 'without a session');
    const writer = await h.makeClient('geocode-writer', { card: false });
    const reader = await h.makeClient('geocode-reader', { card: false });
    const [stored] = (await lookUp(processes[0], 'search', spam, writer)).body;
    for (const base of processes) {
      const { body } = await lookUp(base, 'reverse', { lat: stored.lat, lon: stored.lon }, reader);
      assert.ok(!JSON.stringify(body).includes('Refund'), `another user, ${base}`);
    }
    // A flood of typed streets, spread over the processes, 40 at once (a
    // busy machine's balancer would turn more away before the cap is met).
    const { MAX_HOUSES_PER_USER, TABLE } = require('../lib/searchedHouses');
    const total = MAX_HOUSES_PER_USER + 40;
    for (let first = 0; first < total; first += 40) {
      const wave = Array.from({ length: Math.min(40, total - first) }, (_, k) => first + k).map((i) => lookUp(
        processes[i % processes.length], 'search', { q: `${100 + i} Flood Lane, Los Angeles, CA 90012`, limit: 1 }, writer));
      const statuses = (await Promise.all(wave)).map((a) => a.status);
      assert.ok(statuses.every((status) => status === 200), `answered ${[...new Set(statuses)].join(', ')}`);
    }
    const { Client } = require('pg');
    const db = new Client({ connectionString: require('../lib/runtime').databaseURI(h.settings) });
    await db.connect();
    try {
      const { rows } = await db.query(`SELECT count(*)::int AS n FROM ${TABLE} WHERE user_id = $1`, [writer.id]);
      assert.equal(rows[0].n, MAX_HOUSES_PER_USER);
    } finally {
      await db.end();
    }
  });
});

describe('another user\'s ids', () => {
  // Each function that names a user, an event, a job or a card, called by an
  // ordinary signed-in account of the right kind with the ids of another
  // Client, another guard or their events: refused with a clear error, and
  // none of their records, offers, ratings, devices, mails or cards changes.
  it('every cloud function refuses them and changes nothing', async () => {
    const [victim, attacker, guard, attackerGuard, waiting] = await Promise.all([
      h.makeClient('ids-victim'), h.makeClient('ids-attacker'), h.makeGuard({ tag: 'ids-guard' }),
      h.makeGuard({ tag: 'ids-attacker-guard' }), h.makeGuard({ tag: 'ids-waiting', approved: false }),
    ]);
    await h.makeDevice(guard);
    const pending = await offeredEvent(victim);
    const completed = await h.storeEvent(victim, { start: Date.now() - 48 * h.HOUR, status: 'Completed' });
    await h.storeAcceptedOffers(completed, [guard]);
    const { stripecustomer } = await h.getMaster('_User', victim.id);

    const snapshot = async () => JSON.stringify({
      users: await Promise.all([victim, guard, waiting].map((u) => h.getMaster('_User', u.id))),
      events: await Promise.all([pending.objectId, completed].map((id) => h.getMaster('ClientEvent', id))),
      offers: await h.findMaster('JobOffer', { event: { $in: [h.pointer('ClientEvent', pending.objectId), h.pointer('ClientEvent', completed)] } }, '&order=objectId'),
      ratings: await h.findMaster('Rating', { event: h.pointer('ClientEvent', completed) }),
      devices: await h.findMaster('_Installation', { user: guard.pointer }),
      mails: (await Promise.all([victim, guard, waiting].map((u) => h.outboxFor(u.email, { count: 1000, ms: 0 })))).map((m) => m.length),
      cards: await processorClient().customers.retrieve(stripecustomer, { expand: ['sources'] }),
    });
    const before = await snapshot();
    const event = (id) => h.pointer('ClientEvent', id);
    const card = { ...h.TEST_CARD, cardyear: new Date().getUTCFullYear() + 2 };
    const rows = [
      ['getEvents of another Client', attacker, 'getEvents', { ownerId: victim.pointer }],
      ['createEvent for another Client', attacker, 'createEvent', h.eventParams(victim)],
      ['clientcancel of another\'s event', attacker, 'clientcancel', { eventID: event(pending.objectId), email: attacker.email }],
      ['clientcancel in another\'s name', attacker, 'clientcancel', { eventID: event(pending.objectId), email: victim.email }],
      ['resetbadge of another user', attacker, 'resetbadge', { recipientId: guard.id }],
      ['updatecreditcard of another Client', attacker, 'updatecreditcard', { client: victim.id, customer: 'none', ...card }],
      ['updatecreditcard to another\'s customer', attacker, 'updatecreditcard', { client: attacker.id, customer: stripecustomer, ...card }],
      ['updatecreditcard by token to another\'s customer', attacker, 'updatecreditcard', {
        client: attacker.id, customer: stripecustomer, name: 'Test Client', cardtoken: (await tokeniseAsDevice({ number: '4242424242424242' })).body.id,
      }],
      ['getJobs of another guard', attackerGuard, 'getJobs', { ownerId: guard.pointer }],
      ['acceptjob for another guard', attackerGuard, 'acceptjob', { ownerId: guard.pointer, jobId: event(pending.objectId), status: 'Accepted', numguards: 2 }],
      ['acceptjob declining for another guard', attackerGuard, 'acceptjob', { ownerId: guard.pointer, jobId: event(pending.objectId), status: 'Declined', numguards: 2 }],
      ['ordercreated of another\'s event', attacker, 'ordercreated', { confirm: pending.objectId }],
      ['getClosestGuards for another\'s event', attacker, 'getClosestGuards', offerParams(pending)],
      ['getGuards of another\'s event', attacker, 'getGuards', { jobId: event(completed) }],
      ['sendratings of another\'s event', attacker, 'sendratings', { jobId: event(completed), guard: guard.pointer, rating: 1 }],
      ['supportemail from another\'s address', attacker, 'supportemail', { email: victim.email, message: 'hello', customer: 'Test Client' }],
      ['clientwelcome to another Client', attacker, 'clientwelcome', { email: victim.email }],
      ['guardwelcome to another guard', attackerGuard, 'guardwelcome', { email: guard.email }],
      ['guardacceptemail in another\'s name', attackerGuard, 'guardacceptemail', { email: guard.email }],
      ['adminApproveGuard of another guard', attackerGuard, 'adminApproveGuard', { email: waiting.email }],
      ['adminCompleteEvents of others\' events', attacker, 'adminCompleteEvents', {}],
    ];
    for (const [label, who, name, params] of rows) await refusedClearly(who.callRaw(name, params), label);
    // A sign-up over another's address answers the app's "already registered" value.
    const taken = await attacker.callRaw('newclient', { username: victim.email, password: 'Another-pass-1', firstName: 'M', lastName: 'X' });
    assert.notEqual(taken.status, 200);
    assert.equal(taken.body.error, 202, 'newclient over another\'s account');
    assert.equal(await snapshot(), before, 'nothing of theirs changed');
  });
});

describe('parameters', () => {
  it('oversized and wrongly typed parameters are refused', async () => {
    const client = await h.makeClient('params');
    const guard = await h.makeGuard({ approved: false });
    const event = await h.createEvent(client);
    const huge = 'x'.repeat(1 << 20);
    const cases = [
      ['createEvent notes of 1 MiB', client, 'createEvent', h.eventParams(client, { clientNotes: huge })],
      ['createEvent street of 1 MiB', client, 'createEvent', h.eventParams(client, { street: huge })],
      ['createEvent language list of 1000', client, 'createEvent', h.eventParams(client, { language: Array(1000).fill('English') })],
      ['createEvent location a text', client, 'createEvent', h.eventParams(client, { location: 'LA' })],
      ['getClosestGuards eventLang of 1000', client, 'getClosestGuards', { ...offerParams(event), eventLang: Array(1000).fill('English') }],
      ['ordercreated info of 1 MiB', client, 'ordercreated', { confirm: event.objectId, email: client.email, info: huge }],
      ['ordercreated total an object', client, 'ordercreated', { confirm: event.objectId, email: client.email, totalcost: { $gt: 1 } }],
      ['supportemail message of 1 MiB', client, 'supportemail', { message: huge, email: client.email }],
      ['updatecreditcard number an object', client, 'updatecreditcard', { client: client.id, cardnum: { a: 1 }, cardmonth: 1, cardyear: 2031, cardcvc: '1', name: 'x' }],
      ['acceptjob status a list', guard, 'acceptjob', { ownerId: guard.pointer, jobId: h.pointer('ClientEvent', event.objectId), status: ['Accepted'], numguards: 2 }],
      ['sendratings rating a text', client, 'sendratings', { jobId: h.pointer('ClientEvent', event.objectId), guard: guard.pointer, rating: '5' }],
      ['testgeo position a text', client, 'testgeo', { eventLocation: '34,-118' }],
      ['getEvents owner an id', client, 'getEvents', { ownerId: client.id }],
      ['clientwelcome email of 1 MiB', client, 'clientwelcome', { email: huge }],
    ];
    for (const [label, caller, name, params] of cases) await refusedClearly(caller.callRaw(name, params), label);
    assert.equal((await h.findMaster('ClientEvent', { client: client.pointer })).length, 1);
  });
});

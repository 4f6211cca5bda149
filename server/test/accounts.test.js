'use strict';
// Registration, sign-in and the account e-mails.
const { describe, it, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const h = require('../testing/helpers');
const paths = require('../lib/paths');
const { gradientPng } = require('../lib/png');
const { mailText } = require('../lib/mailStore');

after(h.cleanup);

describe('newclient', () => {
  it('registers a Client who can sign in, with the card fields at "none"', async () => {
    const client = await h.makeClient('client', { card: false });
    const me = await h.api.request('GET', '/users/me', { sessionToken: client.sessionToken });
    assert.equal(me.username, client.email);
    assert.equal(me.email, client.email);
    assert.equal(me.UserType, 'Client');
    assert.equal(me.stripecustomer, 'none');
    assert.equal(me.stripecard, 'none');
  });

  it('lower-cases the e-mail into username and email', async () => {
    const email = h.uniqueEmail('Mixed.Case').replace('mixed', 'MiXeD');
    const { objectId } = await h.api.call('newclient', { username: email, password: 'pw-123456', firstName: 'A', lastName: 'B', mobile: '1' });
    const user = await h.getMaster('_User', objectId);
    await h.api.raw('DELETE', `/users/${objectId}`, h.master);
    assert.equal(user.username, email.toLowerCase());
    assert.equal(user.email, email.toLowerCase());
  });

  it('answers the numbers the app tells apart', async () => {
    const taken = await h.makeClient();
    const cases = [
      ['already registered', { username: taken.email, password: 'x1234567' }, 202],
      ['registered, other case', { username: taken.email.toUpperCase(), password: 'x1234567' }, 202],
      ['no e-mail', { username: '', password: 'x1234567' }, 200],
      ['e-mail missing', { password: 'x1234567' }, 200],
      ['not an e-mail', { username: 'not-an-address', password: 'x1234567' }, 125],
    ];
    for (const [label, params, code] of cases) {
      const answer = await h.refused(h.api.callRaw('newclient', { firstName: 'A', lastName: 'B', mobile: '1', ...params }));
      assert.equal(answer.body.error, code, label);
    }
  });

  it('refuses a missing password with a text', async () => {
    const answer = await h.refused(h.api.callRaw('newclient', { username: h.uniqueEmail('nopw') }));
    assert.equal(typeof answer.body.error, 'string');
  });
});

describe('sign-in', () => {
  it('signs a Guard up and in over REST with the default figures', async () => {
    const guard = await h.makeGuard({ approved: false });
    const login = await h.api.login(guard.email, guard.password);
    assert.ok(login.sessionToken);
    assert.equal(login.UserType, 'Guard');
    assert.equal(login.Approved, false);
    assert.equal(login.guardRating, 0);
  });

  it('refuses a wrong password', async () => {
    const client = await h.makeClient();
    const answer = await h.api.raw('POST', '/login', { body: { username: client.email, password: 'wrong-password' } });
    assert.equal(answer.status, 404);
    assert.equal(answer.body.code, 101);
  });
});

describe('pictures', () => {
  it('a user uploads a picture and links it by name or by name and url', async () => {
    const guard = await h.makeGuard({ approved: false });
    const upload = async (name) => {
      const response = await fetch(`${h.api.serverURL}/files/${name}`, {
        method: 'POST', headers: { ...h.api.headers({ sessionToken: guard.sessionToken, contentType: 'image/png' }) },
        body: gradientPng(32, 32),
      });
      assert.equal(response.status, 201);
      return response.json();
    };
    const photo = await upload('photo.png');
    const card = await upload('guardcard.png');
    const byName = await guard.raw('PUT', `/users/${guard.id}`, { userPhoto: { __type: 'File', name: photo.name } });
    assert.equal(byName.status, 200);
    const withUrl = await guard.raw('PUT', `/users/${guard.id}`, { GuardCard: { __type: 'File', name: card.name, url: card.url } });
    assert.equal(withUrl.status, 200);
    const me = (await guard.raw('GET', '/users/me')).body;
    assert.equal(me.userPhoto.name, photo.name);
    // Uploaded files are private: the uploader reads them with its session.
    const download = await fetch(me.userPhoto.url, {
      headers: { 'X-Parse-Application-Id': h.settings.PARSE_APP_ID, 'X-Parse-Session-Token': guard.sessionToken },
    });
    assert.equal(download.status, 200);
    assert.deepEqual(Buffer.from(await download.arrayBuffer()), gradientPng(32, 32));
    // Kept in the database, not a server's folder: every process serves it.
    assert.ok(!fs.existsSync(`${paths.filesDir}/${encodeURIComponent(photo.name)}`), 'in no folder');
    for (const api of h.processApis) {
      const url = `${api.serverURL}/files/${h.settings.PARSE_APP_ID}/${encodeURIComponent(photo.name)}`;
      const each = await fetch(url, { headers: { 'X-Parse-Application-Id': h.settings.PARSE_APP_ID, 'X-Parse-Session-Token': guard.sessionToken } });
      assert.equal(each.status, 200, api.serverURL);
    }
    assert.equal((await h.api.raw('GET', '/health')).status, 200);
  });

  it('refuses uploads without a session', async () => {
    const response = await fetch(`${h.api.serverURL}/files/anon.png`, {
      method: 'POST', headers: h.api.headers({ contentType: 'image/png' }), body: gradientPng(8, 8),
    });
    assert.notEqual(response.status, 201);
  });
});

describe('account e-mails', () => {
  it('clientwelcome and guardwelcome write one outbox message each, once', async () => {
    const client = await h.makeClient('welcome-client');
    const guard = await h.makeGuard({ tag: 'welcome-guard', approved: false });
    assert.equal(await client.call('clientwelcome', { email: client.email }), 'sent');
    assert.equal(await guard.call('guardwelcome', { email: guard.email }), 'sent');
    assert.equal(await client.call('clientwelcome', { email: client.email }), 'already sent');
    const [mail] = await h.outboxFor(client.email, { kind: 'clientwelcome' });
    assert.match(mail.subject, /Welcome/);
    const text = mailText(mail);
    assert.match(text, new RegExp(`^To: ${client.email.replace(/[.]/g, '\\.')}$`, 'm'));
    assert.match(text, /^Subject: Welcome/m);
    assert.equal((await h.outboxFor(client.email, { kind: 'clientwelcome', ms: 300 })).length, 1);
    assert.equal((await h.outboxFor(guard.email, { kind: 'guardwelcome' })).length, 1);
  });

  it('a welcome goes to the signed-in account only, never to strangers', async () => {
    const client = await h.makeClient('welcome-unsigned');
    const cases = [
      ['without a session', h.api.callRaw('clientwelcome', { email: client.email })],
      ['unknown address', h.api.callRaw('clientwelcome', { email: h.uniqueEmail('nobody') })],
      ['wrong kind', client.callRaw('guardwelcome', { email: client.email })],
    ];
    for (const [label, call] of cases) await h.refused(call).catch((e) => assert.fail(`${label}: ${e}`));
    const other = await h.makeClient('welcome-other');
    await h.refused(other.callRaw('clientwelcome', { email: client.email }));
    assert.equal((await h.mailsBesidesVerification(client.email)).length, 0);
  });

  it('sends the password reset link through the outbox', async () => {
    const client = await h.makeClient('reset');
    await h.api.request('POST', '/requestPasswordReset', { body: { email: client.email } });
    const [mail] = await h.outboxFor(client.email, { kind: 'passwordreset' });
    assert.ok(mail, 'a reset e-mail');
    assert.match(mail.text, /http:\/\/127\.0\.0\.1:\d+\/parse\/apps\/.+request_password_reset/);
  });
});

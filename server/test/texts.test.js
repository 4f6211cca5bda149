'use strict';
// Control characters in the texts the backend stores, and what a message
// to support may hold.
const { describe, it, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('../testing/helpers');

after(h.cleanup);

const CONTROLS = [['NUL', '\u0000'], ['BEL', '\u0007'], ['BS', '\b'], ['ESC', '\u001b'], ['CR LF', '\r\n'],
  ['DEL', '\u007f'], ['right-to-left override', '\u202e']];

async function refusedForControls(call, label) {
  const answer = await h.refused(call);
  assert.equal(answer.body.code, 142, `${label}: ${JSON.stringify(answer.body)}`);
  assert.match(answer.body.error, /must not hold control characters/, label);
}

describe('control characters', () => {
  it('newclient refuses them in every stored text, with a clear text', async () => {
    for (const [name, control] of CONTROLS) {
      for (const field of ['firstName', 'lastName', 'mobile']) {
        const params = { username: h.uniqueEmail('controls'), password: 'pw-123456', firstName: 'Ann', lastName: 'Lee', mobile: '555-0100' };
        params[field] = `A${control}n`;
        await refusedForControls(h.api.callRaw('newclient', params), `${name} in ${field}`);
      }
    }
    const nulPassword = { username: h.uniqueEmail('controls'), password: 'pw-1\u000023456', firstName: 'A', lastName: 'B', mobile: '1' };
    await refusedForControls(h.api.callRaw('newclient', nulPassword), 'NUL in the password');
  });

  it('a sign-up or a change over REST refuses them too, and the record keeps its names', async () => {
    const email = h.uniqueEmail('controls-rest');
    const signup = await h.api.raw('POST', '/users', {
      body: { username: email, email, password: 'pw-123456', firstName: 'Bo\u001b[31m', lastName: 'Kim', UserType: 'Guard' },
    });
    assert.equal(signup.status, 400);
    assert.match(signup.body.error, /firstName must not hold control characters/);

    const guard = await h.makeGuard({ approved: false });
    for (const [name, control] of CONTROLS) {
      const change = await h.api.raw('PUT', `/users/${guard.id}`, {
        sessionToken: guard.sessionToken, body: { firstName: `Bo${control}` },
      });
      assert.equal(change.status, 400, name);
      assert.match(change.body.error, /firstName must not hold control characters/, name);
    }
    const notes = await h.api.raw('PUT', `/users/${guard.id}`, {
      sessionToken: guard.sessionToken, body: { medstext: 'Line one\r\nline two\tand a tab' },
    });
    assert.equal(notes.status, 200, 'notes keep their line breaks');
    const stored = await h.getMaster('_User', guard.id);
    assert.equal(stored.firstName, 'Test');
  });

  it('an event keeps the notes\' line breaks and refuses controls in its address', async () => {
    const client = await h.makeClient('controls-event');
    const kept = await h.createEvent(client, { clientNotes: 'Gate B\nafter 6' });
    assert.equal((await h.getMaster('ClientEvent', kept.objectId)).clientNotes, 'Gate B\nafter 6');
    await refusedForControls(client.callRaw('createEvent', await h.eventParams(client, { street: 'N Spring\u0000 St' })), 'NUL in the street');
    await refusedForControls(client.callRaw('createEvent', await h.eventParams(client, { clientNotes: 'a\u0007b' })), 'BEL in the notes');
  });

  it('no mail subject carries a control character of a stored name', async () => {
    const client = await h.makeClient('controls-subject', { card: false });
    await h.api.raw('PUT', `/users/${client.id}`, { master: true, body: { firstName: 'Mal\r\nBcc: x@example.test\u0007' } });
    assert.equal((await client.callRaw('supportemail', { message: 'hello', email: client.email, customer: 'Test Client' })).status, 200);
    const [mail] = (await h.outboxFor(h.settings.SUPPORT_EMAIL, { kind: 'support', ms: 3000 })).filter((m) => m.replyTo === client.email);
    assert.ok(mail, 'the support mail');
    assert.doesNotMatch(mail.subject, /[\u0000-\u001f\u007f]/);
    assert.match(mail.subject, /^Support request from Mal Bcc: x@example\.test +Client$/);
  });
});

describe('supportemail', () => {
  it('takes the longest names an account can hold, and refuses a message over 10 000 units with its text', async () => {
    const client = await h.makeClient('support-limits', { card: false });
    const longest = `${'F'.repeat(100)} ${'L'.repeat(100)}`;
    assert.equal((await client.callRaw('supportemail', { message: 'x', email: client.email, customer: longest })).status, 200);
    assert.equal((await client.callRaw('supportemail', { message: 'y'.repeat(10000), email: client.email, customer: 'x' })).status, 200);
    const tooLong = await h.refused(client.callRaw('supportemail', { message: 'y'.repeat(10001), email: client.email, customer: 'x' }));
    assert.equal(tooLong.body.code, 142);
    assert.match(tooLong.body.error, /message must be a text of at most 10000 characters/);
    const lines = await client.callRaw('supportemail', { message: 'one\r\ntwo\tthree', email: client.email, customer: 'x' });
    assert.equal(lines.status, 200, 'a message keeps its lines');
  });
});

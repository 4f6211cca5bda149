'use strict';
// Uploaded files: readable by their uploader and the administration only;
// a guard's profile picture also by signed-in users; document fields name
// the user's own uploads only.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('../testing/helpers');

after(h.cleanup);

async function upload(user, name) {
  const answer = await h.api.raw('POST', `/files/${name}`, {
    sessionToken: user.sessionToken, body: Buffer.concat([Buffer.from([0xff, 0xd8, 0xff, 0xe0]), Buffer.from('jpeg bytes')]), contentType: 'image/jpeg',
  });
  assert.equal(answer.status, 201, JSON.stringify(answer.body));
  return answer.body;  // { name, url }
}

async function download(url, { sessionToken, master } = {}) {
  const headers = { 'X-Parse-Application-Id': h.settings.PARSE_APP_ID };
  if (sessionToken) headers['X-Parse-Session-Token'] = sessionToken;
  if (master) headers['X-Parse-Master-Key'] = h.settings.PARSE_MASTER_KEY;
  const response = await fetch(url, { headers });
  await response.arrayBuffer();
  return response.status;
}

describe('uploaded files', () => {
  let guard;
  let other;
  let card;
  let picture;
  before(async () => {
    guard = await h.makeGuard({ approved: false });
    other = await h.makeClient();
    card = await upload(guard, 'guardcardimg.jpg');
    picture = await upload(guard, 'profilepic.jpg');
  });

  it('serves a credential to its uploader and the administration only', async () => {
    assert.equal(await download(card.url), 403, 'without a session');
    assert.equal(await download(card.url, { sessionToken: other.sessionToken }), 403, 'another user');
    assert.equal(await download(card.url, { sessionToken: guard.sessionToken }), 200);
    assert.equal(await download(card.url, { master: true }), 200);
    const linked = await guard.raw('PUT', `/users/${guard.id}`, { GuardCard: { __type: 'File', name: card.name } });
    assert.equal(linked.status, 200);
    assert.equal(await download(card.url, { sessionToken: other.sessionToken }), 403, 'linked, still private');
  });

  it('shows the profile picture in use, and only that', async () => {
    assert.equal(await download(picture.url, { sessionToken: other.sessionToken }), 403, 'not yet the picture');
    const linked = await guard.raw('PUT', `/users/${guard.id}`, { userPhoto: { __type: 'File', name: picture.name } });
    assert.equal(linked.status, 200);
    // A profile picture is public, like a promotion's: Clients see the
    // guards they rate, and the app shows it without a session.
    assert.equal(await download(picture.url, { sessionToken: other.sessionToken }), 200);
    assert.equal(await download(picture.url), 200, 'without a session');
  });

  it('refuses a document field naming a file of somebody else', async () => {
    const thief = await h.makeGuard({ approved: false });
    for (const field of ['GuardCard', 'userPhoto']) {
      const answer = await thief.raw('PUT', `/users/${thief.id}`, { [field]: { __type: 'File', name: card.name } });
      assert.equal(answer.status, 400, field);
      assert.equal(answer.body.code, 119, field);
    }
    assert.equal(await download(card.url, { sessionToken: thief.sessionToken }), 403);
  });
});

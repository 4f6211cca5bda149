'use strict';
// The start-up reads answered from each process's cache: a change of their
// classes is seen on every process within a second, and what is kept is the
// anonymous answer only (a session or the master key goes to Parse).
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Pool } = require('pg');
const h = require('../testing/helpers');
const { databaseURI } = require('../lib/runtime');

let db;
const made = [];

before(() => {
  db = new Pool({ connectionString: databaseURI(h.settings), max: 2 });
});
after(async () => {
  for (const id of made) await h.api.request('DELETE', `/classes/promotions/${id}`, h.master).catch(() => {});
  await db.end();
});

// The active promotions as the app reads them at start, from each process.
async function promotionLinks() {
  const where = encodeURIComponent(JSON.stringify({ promoactive: true }));
  const answers = [];
  for (const api of h.processApis) {
    // Twice each: the second answer comes from the cache when there is one.
    for (let i = 0; i < 2; i += 1) {
      const { results } = await api.request('GET', `/classes/promotions?where=${where}`);
      answers.push(results.map((promo) => promo.promolink).sort());
    }
  }
  return answers;
}

async function addPromotion(link) {
  const { objectId } = await h.api.request('POST', '/classes/promotions',
    { body: { promolink: link, promoactive: true, promoheight: 100 }, ...h.master });
  made.push(objectId);
  return objectId;
}

// Changes a promotion's link straight in the table with the notifying
// trigger off (in one transaction, so no other change goes unnoticed).
async function changeUnseen(id, link) {
  const client = await db.connect();
  try {
    await client.query('BEGIN');
    await client.query('ALTER TABLE "promotions" DISABLE TRIGGER app_startup_reads_changed');
    await client.query('UPDATE "promotions" SET "promolink" = $1 WHERE "objectId" = $2', [link, id]);
    await client.query('ALTER TABLE "promotions" ENABLE TRIGGER app_startup_reads_changed');
    await client.query('COMMIT');
  } catch (error) {
    await client.query('ROLLBACK');
    throw error;
  } finally {
    client.release();
  }
}

describe('start-up reads cache', () => {
  it('keeps the answer while nothing changes, and every process sees a change within a second', async () => {
    const before = await promotionLinks();
    for (const answer of before) assert.deepEqual(answer, before[0]);

    // A row changed behind the notification's back stays unseen: the
    // answers are kept.
    const hidden = `https://guardbooking.localhost/promo/hidden-${Date.now()}`;
    const row = await addPromotion('https://guardbooking.localhost/promo/placeholder');
    const kept = await promotionLinks();
    assert.ok(kept[0].includes('https://guardbooking.localhost/promo/placeholder'));
    await changeUnseen(row, hidden);
    for (const answer of await promotionLinks()) assert.deepEqual(answer, kept[0], 'served from the cache');

    // An ordinary change clears every process's cache: the next reads show
    // it, and the change made unseen before.
    const link = `https://guardbooking.localhost/promo/new-${Date.now()}`;
    await addPromotion(link);
    // The notification reaches the other processes a moment after the
    // write's answer: each sees the change within a second.
    let after = await promotionLinks();
    for (const deadline = Date.now() + 1000; Date.now() < deadline && !after.every((a) => a.includes(link));) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      after = await promotionLinks();
    }
    for (const answer of after) {
      assert.ok(answer.includes(link), 'the new promotion on every process');
      assert.ok(answer.includes(hidden), 'the earlier change too');
    }
  });

  it('answers a caller with a session or the master key from Parse itself', async () => {
    const client = await h.makeClient('cache');
    const where = encodeURIComponent(JSON.stringify({ promoactive: true }));
    await promotionLinks();
    const link = `https://guardbooking.localhost/promo/direct-${Date.now()}`;
    // Written with the trigger off: only a read that skips the cache sees it.
    const row = await addPromotion('https://guardbooking.localhost/promo/placeholder');
    await promotionLinks();
    await changeUnseen(row, link);
    const links = (answer) => answer.results.map((promo) => promo.promolink);
    assert.ok(!links(await h.api.request('GET', `/classes/promotions?where=${where}`)).includes(link));
    assert.ok(links(await h.api.request('GET', `/classes/promotions?where=${where}`,
      { sessionToken: client.sessionToken })).includes(link), 'with a session');
    assert.ok(links(await h.api.request('GET', `/classes/promotions?where=${where}`, h.master)).includes(link),
      'with the master key');
  });

  it('answers from the cache with Parse\'s own headers', async () => {
    const headers = { 'X-Parse-Application-Id': h.settings.PARSE_APP_ID, 'X-Parse-REST-API-Key': h.settings.PARSE_REST_KEY };
    const origins = [];
    // Enough reads for each process to answer from its cache at least once.
    for (let i = 0; i < 2 * h.processApis.length + 1; i += 1) {
      const response = await fetch(`${h.settings.PARSE_SERVER_URL}/classes/orvikconfig`, { headers });
      assert.equal(response.status, 200);
      origins.push(response.headers.get('access-control-allow-origin'));
      await response.arrayBuffer();
    }
    assert.deepEqual(new Set(origins), new Set(['*']));
  });

  it('serves nothing to a caller without the app\'s keys', async () => {
    const response = await fetch(`${h.settings.PARSE_SERVER_URL}/classes/promotions`, {
      headers: { 'X-Parse-Application-Id': h.settings.PARSE_APP_ID, 'X-Parse-REST-API-Key': 'wrong' },
    });
    assert.notEqual(response.status, 200);
  });
});

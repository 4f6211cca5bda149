#!/usr/bin/env node
'use strict';
// The load of the hosts test (three-hosts.sh), through the balancer: Clients
// order (createEvent with its attempt's key, then getClosestGuards), guards
// answer their offers (acceptjob) and upload pictures, all at once, while a
// host goes down and comes back. A request that meets a closed connection
// or the balancer's 502/503/504 is sent again, as the app's RETRY does (each
// of these requests may be sent twice); any other failure fails the test.
// Then: every order is offered once to every guard, each guard's device got
// one "newjob" push per offer (none lost, none twice), no more guards hold
// an event than it asks, and every upload that was answered is there.
//
//   BACKEND_STATE_DIR=... node three-hosts-load.js --seconds 20 [--ready FILE]
const crypto = require('crypto');
const fs = require('fs');
const { Client } = require('pg');
const h = require('../testing/helpers');
const { databaseURI } = require('../lib/runtime');

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const SECONDS = Number(option('seconds', '20'));
const READY = option('ready', '');
const CLIENTS = 3;
const GUARDS = 6;
const DAY = 24 * h.HOUR;
const retried = { count: 0 };
const failures = [];

const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });

// Sends `send()` until it is answered by a server; answers that answer.
async function asTheAppDoes(what, send) {
  for (let attempt = 0; attempt < 60; attempt += 1) {
    let answer;
    try {
      answer = await send();
    } catch (error) {
      answer = { status: 0, body: error.message };
    }
    if (![0, 502, 503, 504].includes(answer.status)) return answer;
    retried.count += 1;
    await sleep(250);
  }
  throw new Error(`${what}: no server answered`);
}

function check(condition, text) {
  if (!condition) failures.push(text);
}

let ordersMade = 0;
async function orderLoop(client, deadline, orders) {
  while (Date.now() < deadline) {
    // Each order on a day of its own, so that a guard may take all of them.
    const start = h.startIn(24) + (ordersMade % 360) * DAY;
    ordersMade += 1;
    const params = { ...h.eventParams(client, { start }), orderKey: crypto.randomBytes(12).toString('hex') };
    const made = await asTheAppDoes('createEvent', () => client.callRaw('createEvent', params));
    if (made.status !== 200) { failures.push(`createEvent: ${made.status} ${JSON.stringify(made.body)}`); continue; }
    const event = { ...params, objectId: made.body.result.objectId };
    const offered = await asTheAppDoes('getClosestGuards', () => client.callRaw('getClosestGuards', h.offerParams(event)));
    check(offered.status === 200, `getClosestGuards: ${offered.status} ${JSON.stringify(offered.body)}`);
    orders.push(event.objectId);
  }
}

async function guardLoop(guard, deadline, uploads, answers) {
  const seen = new Set();
  while (Date.now() < deadline) {
    const listed = await asTheAppDoes('getJobs', () => guard.callRaw('getJobs', { ownerId: guard.pointer }));
    if (listed.status !== 200) { failures.push(`getJobs: ${listed.status}`); continue; }
    const jobs = listed.body.result.slice(0, -3).filter((job) => !seen.has(job.objectId));
    for (const job of jobs.slice(0, 2)) {
      seen.add(job.objectId);
      const answer = await asTheAppDoes('acceptjob', () => guard.callRaw('acceptjob', {
        ownerId: guard.pointer, jobId: h.pointer('ClientEvent', job.objectId), status: 'Accepted', numguards: job.numGuards,
      }));
      check(answer.status === 200 && ['Accepted', 'Full'].includes(answer.body.result),
        `acceptjob: ${answer.status} ${JSON.stringify(answer.body)}`);
      if (answer.status === 200) answers.push({ event: job.objectId, guard: guard.id, answer: answer.body.result });
    }
    const bytes = Buffer.concat([Buffer.from([0xff, 0xd8, 0xff, 0xe0]), crypto.randomBytes(2048)]);
    const upload = await asTheAppDoes('upload', () => h.api.raw('POST', '/files/picture.jpg', {
      sessionToken: guard.sessionToken, body: bytes, contentType: 'image/jpeg',
    }));
    check(upload.status === 201, `upload: ${upload.status} ${JSON.stringify(upload.body)}`);
    if (upload.status === 201) uploads.push({ url: upload.body.url, bytes, sessionToken: guard.sessionToken });
    await sleep(100);
  }
}

// Every message of the device, through the relay.
async function allMessages(deviceToken) {
  let messages = [];
  for (;;) {
    const since = messages.length ? messages[messages.length - 1].seq : 0;
    const answer = await asTheAppDoes('relay', async () => {
      const response = await fetch(`${h.settings.PUSH_RELAY_URL}/${encodeURIComponent(deviceToken)}?since=${since}&wait=0`);
      return { status: response.status, body: response.ok ? await response.json() : null };
    });
    if (!answer.body?.messages?.length) return messages;
    messages = messages.concat(answer.body.messages);
  }
}

async function main() {
  const db = new Client({ connectionString: databaseURI(h.settings) });
  await db.connect();
  try {
    await h.retireStaleTestGuards();
    const clients = [];
    for (let i = 0; i < CLIENTS; i += 1) clients.push(await h.makeClient('hosts'));
    const guards = [];
    for (let i = 0; i < GUARDS; i += 1) {
      const guard = await h.makeGuard({ tag: 'hosts', at: h.NEAR });
      guard.device = await h.makeDevice(guard);
      guards.push(guard);
    }
    if (READY) fs.writeFileSync(READY, 'ready\n');

    const deadline = Date.now() + SECONDS * 1000;
    const orders = [];
    const uploads = [];
    const answers = [];
    await Promise.all([
      ...clients.map((client) => orderLoop(client, deadline, orders)),
      ...guards.map((guard) => guardLoop(guard, deadline, uploads, answers)),
    ]);

    // Every order offered, to each of the run's guards once.
    const { rows: offers } = await db.query(`SELECT "event", "guard", "answer" FROM "JobOffer"
      WHERE "event" = ANY($1) AND "guard" = ANY($2)`, [orders, guards.map((g) => g.id)]);
    const offersOf = new Map(orders.map((id) => [id, []]));
    for (const offer of offers) offersOf.get(offer.event).push(offer);
    for (const [event, list] of offersOf) {
      check(list.length === GUARDS, `order ${event}: ${list.length} offers of ${GUARDS}`);
    }
    const { rows: marked } = await db.query(`SELECT count(*)::int AS n FROM "ClientEvent"
      WHERE "objectId" = ANY($1) AND "offeredAt" IS NOT NULL`, [orders]);
    check(marked[0].n === orders.length, `${orders.length - marked[0].n} orders not marked offered`);
    // No event held by more guards than it asks.
    const { rows: overfull } = await db.query(`SELECT o."event" FROM "JobOffer" o JOIN "ClientEvent" e
        ON e."objectId" = o."event"
      WHERE o."event" = ANY($1) AND o."answer" = 'Accepted' GROUP BY o."event", e."numGuards"
      HAVING count(*) > e."numGuards"`, [orders]);
    check(overfull.length === 0, `${overfull.length} events with more guards than places`);
    for (const { event, guard, answer } of answers) {
      const offer = offers.find((o) => o.event === event && o.guard === guard);
      if (answer === 'Accepted') check(offer?.answer === 'Accepted', `an accepted job of ${guard} is not kept`);
    }

    // The pushes: every queued one handed over, then one "newjob" a device
    // and order.
    for (let i = 0; i < 120; i += 1) {
      const { rows: [left] } = await db.query('SELECT count(*)::int AS n FROM app_push_outbox');
      if (left.n === 0) break;
      await sleep(250);
    }
    for (const guard of guards) {
      const newJobs = new Map();
      for (const message of await allMessages(guard.device)) {
        const eventId = message.data?.eventId;
        if (message.data?.custom === 'newjob') newJobs.set(eventId, (newJobs.get(eventId) || 0) + 1);
      }
      for (const event of orders) {
        const count = newJobs.get(event) || 0;
        check(count === 1, `guard ${guard.id}: ${count} "newjob" pushes of order ${event}`);
      }
    }

    // Every answered upload is there, through any host.
    for (const upload of uploads) {
      const got = await asTheAppDoes('download', async () => {
        const response = await fetch(upload.url, {
          headers: { 'X-Parse-Application-Id': h.settings.PARSE_APP_ID, 'X-Parse-Session-Token': upload.sessionToken },
        });
        return { status: response.status, body: Buffer.from(await response.arrayBuffer()) };
      });
      check(got.status === 200 && got.body.equals(upload.bytes), `upload ${upload.url}: ${got.status}`);
    }

    const accepted = answers.filter((a) => a.answer === 'Accepted').length;
    console.log(`hosts test: ${orders.length} orders, ${accepted} jobs accepted, ${uploads.length} uploads, `
      + `${retried.count} requests sent again`);
  } finally {
    await db.end();
  }
  if (failures.length) {
    console.error(`hosts test: ${failures.length} failure(s):\n  ${[...new Set(failures)].slice(0, 30).join('\n  ')}`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

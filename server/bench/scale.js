#!/usr/bin/env node
'use strict';
// The backend at scale: with 10 000 approved guards around the service area,
// at 1 000, 10 000 and 100 000 events (20 offers each), the time of
// "getJobs" for a guard, "getClosestGuards" for a new event, "getEvents"
// for a Client with 200 events and "acceptjob", each over many calls.
// Prints JSON rows for tools/bench.sh. Runs against the benchmarks' own
// backend (BACKEND_STATE_DIR, see bench-server.sh), which it seeds.
//
//   node scale.js [--scales 1000,10000,100000] [--calls 300] [--guards 10000]
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { Client } = require('pg');
const paths = require('../lib/paths');
const settings = require('../lib/settings').read();
const { databaseURI } = require('../lib/runtime');
const { RestClient, pointer, geoPoint, date } = require('../lib/restClient');
const stats = require('./stats');
const { tokeniseAsDevice } = require('../lib/cards/deviceTokenisation');

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const SCALES = option('scales', '1000,10000,100000').split(',').map(Number);
const CALLS = Number(option('calls', '300'));
const OFFER_CALLS = Math.max(5, Math.round(CALLS / 3));
const GUARDS = Number(option('guards', '10000'));
const BUDGET = 'p95 <= 50 ms';

const api = new RestClient(settings);
const HOUR = 3600 * 1000;

if (!settings.PG_DATABASE.endsWith('_bench')) {
  console.error(`scale.js runs only against the benchmarks' backend (BACKEND_STATE_DIR), not ${settings.PG_DATABASE}`);
  process.exit(2);
}

// The bench Client, made once through the API (kept in the bench state).
async function benchClient() {
  const file = path.join(paths.stateDir, 'bench-client.json');
  let account = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : null;
  if (!account) {
    const email = `bench.client@bench.guardbooking.localhost`;
    const password = crypto.randomBytes(12).toString('base64url');
    const { objectId } = await api.call('newclient', {
      username: email, password, firstName: 'Bench', lastName: 'Client', mobile: '555-0100',
      stripecustomer: 'none', stripecard: 'none',
    });
    account = { id: objectId, email, password };
    fs.writeFileSync(file, JSON.stringify(account), { mode: 0o600 });
  }
  const { sessionToken } = await api.login(account.email, account.password);
  // Orders are taken from a Client with a card only: the demo Client's test
  // card, through the card processor the backend runs with.
  const fresh = await api.request('GET', `/users/${account.id}`, { master: true });
  if (!fresh.stripecard || fresh.stripecard === 'none') {
    // As the app does: the card tokenised with the publishable key, the token to the backend.
    const { cardnum, cardmonth, cardyear, cardcvc, cardzip } = require('../seed/data').DEMO_ACCOUNTS.find((a) => a.card).card;
    const token = await tokeniseAsDevice(settings, {
      number: cardnum, exp_month: cardmonth, exp_year: cardyear, cvc: cardcvc, name: 'Bench Client', address_zip: cardzip,
    });
    if (token.status !== 200) throw new Error(`the bench card was refused: ${token.body.error?.message}`);
    await api.call('updatecreditcard', {
      client: account.id, customer: fresh.stripecustomer || 'none', name: 'Bench Client', cardzip, cardtoken: token.body.id,
    }, { sessionToken });
  }
  return { ...account, sessionToken };
}

// Sessions for seeded guards, written straight into the database.
async function guardSessions(db, ids) {
  const tokens = new Map();
  for (const id of ids) {
    const token = `r:${crypto.randomBytes(16).toString('hex')}`;
    await db.query(`INSERT INTO "_Session" ("objectId", "createdAt", "updatedAt", "user", "sessionToken",
        "expiresAt", "createdWith", "_rperm", "_wperm")
      VALUES ($1, now(), now(), $2, $3, now() + interval '1 day', '{"action":"login","authProvider":"password"}',
        ARRAY[$2], ARRAY[$2])`, [crypto.randomBytes(5).toString('hex'), id, token]);
    tokens.set(id, token);
  }
  return tokens;
}

// A connection the server closed as it went idle (during the seeding) fails
// the next request on it; such a request is made once more, untimed.
async function onceMore(work) {
  try {
    return await work();
  } catch (error) {
    if (error?.message !== 'fetch failed') throw error;
    return null;
  }
}

async function timedCalls(count, makeCall) {
  const samples = [];
  for (let i = 0; i < count; i += 1) {
    const call = await makeCall(i);
    let started = performance.now();
    let response = await onceMore(call);
    if (!response) {
      started = performance.now();
      response = await call();
    }
    samples.push(performance.now() - started);
    if (response.status !== 200) throw new Error(`call failed: ${response.status} ${JSON.stringify(response.body)}`);
  }
  return samples;
}

function eventParams(client, n) {
  const start = Math.ceil((Date.now() + (30 + n) * HOUR) / 60000) * 60000;
  return {
    client: pointer('_User', client.id), eventSeconds: start / 1000, eventDate: date(start), eventLength: 4,
    numGuards: 2, guardType: 1 + (n % 3), jobType: 2, attire: 1, gender: 'either', language: ['English'],
    CPR: 'No', baseCost: [35, 55, 65][n % 3], clientNotes: '', status: 'Pending',
    location: geoPoint(34.0522 + (n % 10) * 0.01, -118.2437), streetDetail: '200', street: 'N Spring St',
    city: 'Los Angeles', cityDetail: 'Downtown', region: 'CA', regionDetail: 'California', country: 'US',
    postalCode: '90012',
  };
}

// The history of the guards a row asks for: their offers and accepted
// jobs, on average.
async function historyOf(db, guards) {
  const { rows: [row] } = await db.query(`SELECT round(count(*)::numeric / $2) AS offers,
      round(count(*) FILTER (WHERE "answer" = 'Accepted')::numeric / $2) AS accepted
    FROM "JobOffer" WHERE "guard" = ANY($1)`, [guards, Math.max(1, guards.length)]);
  return `guards of ${row.offers} offers, ${row.accepted} accepted`;
}

async function measure(db, client, events) {
  const scale = events.toLocaleString('en-US').replace(/,/g, ' ');
  const rows = [];
  const as = (token) => ({ sessionToken: token });

  // getEvents: the Client with 200 events.
  rows.push(stats.row(`getEvents (Client with 200 events), ${scale} events`, await timedCalls(CALLS, () =>
    () => api.callRaw('getEvents', { ownerId: pointer('_User', client.id) }, as(client.sessionToken))), { budget: BUDGET }));

  // getJobs: guards with offers.
  const { rows: listed } = await db.query(`SELECT "objectId" AS id FROM "_User" WHERE "objectId" LIKE 'bg%'
    ORDER BY "objectId" LIMIT 20`);
  const jobTokens = await guardSessions(db, listed.map((row) => row.id));
  const jobGuards = [...jobTokens.entries()];
  rows.push(stats.row(`getJobs (a guard), ${scale} events`, await timedCalls(CALLS, (i) => {
    const [id, token] = jobGuards[i % jobGuards.length];
    return () => api.callRaw('getJobs', { ownerId: pointer('_User', id) }, as(token));
  }), { budget: BUDGET, note: await historyOf(db, listed.map((row) => row.id)) }));

  // acceptjob: distinct guards, each taking a pending offer of a coming event.
  const { rows: open } = await db.query(`
    SELECT DISTINCT ON (o."guard") o."objectId" AS offer, o."event", o."guard", e."numGuards"
    FROM "JobOffer" o JOIN "ClientEvent" e ON e."objectId" = o."event"
    WHERE o."answer" = 'Pending' AND o."guard" LIKE 'bg%' AND e."status" = 'Pending'
      AND e."eventDate" > now() + interval '12 hours'
    ORDER BY o."guard", o."objectId" LIMIT $1`, [CALLS]);
  const acceptTokens = await guardSessions(db, open.map((row) => row.guard));
  const acceptNote = await historyOf(db, open.map((row) => row.guard));
  rows.push(stats.row(`acceptjob, ${scale} events`, await timedCalls(open.length, (i) => {
    const { event, guard, numGuards } = open[i];
    return () => api.callRaw('acceptjob', {
      ownerId: pointer('_User', guard), jobId: pointer('ClientEvent', event), status: 'Accepted', numguards: numGuards,
    }, as(acceptTokens.get(guard)));
  }), { budget: BUDGET, note: acceptNote }));
  // The seed's answers back as they were, for the next scale.
  await db.query(`UPDATE "JobOffer" SET "answer" = 'Pending', "answeredAt" = NULL WHERE "objectId" = ANY($1)`,
    [open.map((row) => row.offer)]);

  // A guard of a long history (2000 offers, 500 accepted) and a new guard
  // (none): getJobs and acceptjob cost the same for both.
  for (const guard of await historyGuards(db)) {
    const [token] = (await guardSessions(db, [guard.id])).values();
    const note = await historyOf(db, [guard.id]);
    rows.push(stats.row(`getJobs (${guard.what}), ${scale} events`, await timedCalls(CALLS, () =>
      () => api.callRaw('getJobs', { ownerId: pointer('_User', guard.id) }, as(token))), { budget: BUDGET, note }));
    // Each call takes a fresh offer of a coming event, put back untimed.
    const coming = await comingEvents(db, guard.id, OFFER_CALLS);
    rows.push(stats.row(`acceptjob (${guard.what}), ${scale} events`, await timedCalls(coming.length, async (i) => {
      await putBackOffers(db, guard.id);
      await db.query(`INSERT INTO "JobOffer" ("objectId", "createdAt", "updatedAt", "event", "guard", "answer",
          "distanceMiles", "_rperm", "_wperm")
        VALUES ('bx' || substr(md5(random()::text), 1, 8), now(), now(), $1, $2, 'Pending', 3, '{}', '{}')
        ON CONFLICT DO NOTHING`, [coming[i].event, guard.id]);
      return () => api.callRaw('acceptjob', {
        ownerId: pointer('_User', guard.id), jobId: pointer('ClientEvent', coming[i].event), status: 'Accepted',
        numguards: coming[i].numGuards,
      }, as(token));
    }), { budget: BUDGET, note }));
    await putBackOffers(db, guard.id);
  }

  // getClosestGuards: a new event each time (made first, not timed).
  const fresh = [];
  for (let i = 0; i < OFFER_CALLS; i += 1) {
    const params = eventParams(client, i);
    const made = (await onceMore(() => api.call('createEvent', params, as(client.sessionToken))))
      || await api.call('createEvent', params, as(client.sessionToken));
    fresh.push({ ...params, objectId: made.objectId });
  }
  const offerParams = (event) => ({
    eventid: pointer('ClientEvent', event.objectId), eventLocation: event.location, eventCPR: '',
    eventJobType: event.guardType, eventLang: event.language, eventGender: event.gender,
  });
  let offered = 0;
  const firstCalls = await timedCalls(fresh.length, (i) => async () => {
    const response = await api.callRaw('getClosestGuards', offerParams(fresh[i]), as(client.sessionToken));
    offered += response.body?.result?.offered || 0;
    return response;
  });
  rows.push(stats.row(`getClosestGuards (new event), ${scale} events`, firstCalls, {
    budget: BUDGET, note: `${Math.round(offered / fresh.length)} offers and pushes a call`,
  }));
  let again = 0;
  const secondCalls = await timedCalls(fresh.length, (i) => async () => {
    const response = await api.callRaw('getClosestGuards', offerParams(fresh[i]), as(client.sessionToken));
    again += response.body?.result?.offered || 0;
    return response;
  });
  rows.push(stats.row(`  getClosestGuards again (same event), ${scale} events`, secondCalls, {
    budget: 'no new offers', met: again === 0, note: `${again} new offers`,
  }));
  // The new events go again with their offers, so that later scales (and
  // later runs) list the same jobs and the same 200 events of the Client.
  await removeEvents(db, fresh.map((event) => event.objectId));
  return rows;
}

// The veteran guard ("bv…": 2000 offers spread over the seeded events,
// 500 of them accepted, the past ones first) and the new one ("bn…": none),
// both copies of a seeded guard.
const HISTORY_OFFERS = 2000;
const HISTORY_ACCEPTED = 500;
async function historyGuards(db) {
  const guards = [{ id: 'bv00000000', what: 'a guard of 2000 offers, 500 accepted' },
    { id: 'bn00000000', what: 'a new guard' }];
  for (const { id } of guards) {
    await db.query(`INSERT INTO "_User" ("objectId", "createdAt", "updatedAt", "username", "email", "UserType",
        "Approved", "answeredQuestions", "uploadedPics", "jobType", "location", "Language", "CPR", "Gender",
        "firstName", "lastName", "guardRating", "totalstars", "totalratings", "_rperm", "_wperm")
      SELECT $1, now(), now(), $1 || '@bench.guardbooking.localhost', $1 || '@bench.guardbooking.localhost',
        'Guard', true, true, true, "jobType", "location", "Language", "CPR", "Gender", 'Bench', $1, 0, 0, 0,
        ARRAY[$1], ARRAY[$1]
      FROM "_User" WHERE "objectId" = 'bg00000000' ON CONFLICT DO NOTHING`, [id]);
  }
  // The veteran's offers: every k-th seeded event, as many as there are up
  // to 2000, made again at each scale.
  await db.query(`DELETE FROM "JobOffer" WHERE "guard" = 'bv00000000'`);
  await db.query(`
    WITH picked AS (
      SELECT e."objectId", e."eventDate", row_number() OVER (ORDER BY e."objectId") AS i
      FROM "ClientEvent" e WHERE e."objectId" LIKE 'be%'
        AND substr(e."objectId", 3)::bigint % GREATEST(1, (SELECT count(*) FROM "ClientEvent"
          WHERE "objectId" LIKE 'be%') / $1) = 0
      LIMIT $1),
    ranked AS (SELECT *, row_number() OVER (ORDER BY "eventDate") AS byDate FROM picked)
    INSERT INTO "JobOffer" ("objectId", "createdAt", "updatedAt", "event", "guard", "answer", "distanceMiles",
      "_rperm", "_wperm")
    SELECT 'bv' || lpad(i::text, 8, '0'), now(), now(), "objectId", 'bv00000000',
      CASE WHEN byDate <= $2 THEN 'Accepted' WHEN "eventDate" < now() THEN 'Declined' ELSE 'Pending' END,
      5, '{}', '{}'
    FROM ranked ON CONFLICT DO NOTHING`, [HISTORY_OFFERS, HISTORY_ACCEPTED]);
  return guards;
}

// Coming pending events the guard has no answered offer of (the veteran's
// own pending offers among them), to be offered one where it has none.
async function comingEvents(db, guardId, count) {
  const { rows } = await db.query(`SELECT e."objectId" AS event, e."numGuards" FROM "ClientEvent" e
    WHERE e."objectId" LIKE 'be%' AND e."status" = 'Pending' AND e."eventDate" > now() + interval '12 hours'
      AND NOT EXISTS (SELECT 1 FROM "JobOffer" o WHERE o."event" = e."objectId" AND o."guard" = $1
        AND o."answer" <> 'Pending')
    ORDER BY e."objectId" LIMIT $2`, [guardId, count]);
  return rows;
}

// The offers of coming events a timed acceptjob answered go back to
// pending (the seeded history ends before them), the ones it was given go.
async function putBackOffers(db, guardId) {
  await db.query(`DELETE FROM "JobOffer" WHERE "objectId" LIKE 'bx%' AND "guard" = $1`, [guardId]);
  await db.query(`UPDATE "JobOffer" SET "answer" = 'Pending', "answeredAt" = NULL
    WHERE "guard" = $1 AND "answer" = 'Accepted' AND "eventEnd" > now() + interval '12 hours'`, [guardId]);
}

async function removeEvents(db, ids) {
  await db.query('DELETE FROM "JobOffer" WHERE "event" = ANY($1)', [ids]);
  await db.query('DELETE FROM "ClientEvent" WHERE "objectId" = ANY($1)', [ids]);
}

// Events of the bench Client beyond the seeded ones ("be…"), left by an
// interrupted run or by earlier versions of this script, which kept them.
async function removeLeftovers(db, client) {
  const { rows } = await db.query(`SELECT "objectId" AS id FROM "ClientEvent"
    WHERE "client" = $1 AND "objectId" NOT LIKE 'be%'`, [client.id]);
  if (rows.length) await removeEvents(db, rows.map((row) => row.id));
}

async function main() {
  const client = await benchClient();
  const db = new Client({ connectionString: databaseURI(settings) });
  await db.connect();
  try {
    await removeLeftovers(db, client);
    for (const events of SCALES) {
      execFileSync(process.execPath, [path.join(__dirname, 'seed-scale.js'), '--guards', String(GUARDS),
        '--events', String(events), '--client', client.id], { stdio: ['ignore', 'ignore', 'inherit'] });
      for (const row of await measure(db, client, events)) stats.print(row);
    }
  } finally {
    await db.end();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

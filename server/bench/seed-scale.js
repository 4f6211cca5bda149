#!/usr/bin/env node
'use strict';
// Fills the benchmarks' backend with data at scale, straight into its
// database (SQL in bulk: Parse would take hours): approved guards with their
// devices around the service area, a Client with 200 events, and events of
// other Clients with their job offers up to the number asked. Idempotent and
// growing only: records already there are kept.
//
//   node seed-scale.js --guards 10000 --events 100000
// Run with BACKEND_STATE_DIR set to the benchmarks' backend (never the
// tests' one); the bench Client is made through the API first (see
// scale.js), its id passed as --client.
const { Client } = require('pg');
const settings = require('../lib/settings').read();
const { databaseURI } = require('../lib/runtime');

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const GUARDS = Number(option('guards', '10000'));
const EVENTS = Number(option('events', '1000'));
const CLIENT = option('client', '');
const CLIENT_EVENTS = 200;
const OFFERS_PER_EVENT = 20;
const BATCH = 50000;   // events a transaction

// Ids of seeded records: a prefix and a number, 10 characters as Parse's.
const SQL_ID = (prefix, expr) => `'${prefix}' || lpad((${expr})::text, 8, '0')`;

// Events n of [from, to).
function insertEvents(db, from, to) {
  return db.query(`
    INSERT INTO "ClientEvent" ("objectId", "createdAt", "updatedAt", "client", "eventSeconds", "eventDate",
      "timeZone", "timeZoneName", "eventLength", "numGuards", "guardType", "jobType", "attire", "gender",
      "language", "CPR", "baseCost", "clientNotes", "status", "location", "streetDetail", "street", "city",
      "cityDetail", "region", "regionDetail", "country", "postalCode", "_rperm", "_wperm")
    SELECT id, now(), now(), client, extract(epoch FROM at), at, -28800, 'America/Los_Angeles',
      3 + n % 6, 1 + n % 5, 1 + n % 3, 1 + n % 4, 1 + n % 4, 'either', '["English"]'::jsonb,
      CASE WHEN n % 2 = 0 THEN 'Yes' ELSE 'No' END, 55, 'Bench event ' || n,
      CASE WHEN at < now() THEN 'Completed' WHEN n % 10 = 0 THEN 'Cancelled' ELSE 'Pending' END,
      point(-118.5 + random() * 0.5, 33.85 + random() * 0.35), '200', 'N Spring St', 'Los Angeles',
      'Downtown', 'CA', 'California', 'US', '90012', ARRAY[client], ARRAY[client]
    FROM (
      SELECT n, ${SQL_ID('be', 'n')} AS id,
        CASE WHEN n < ${CLIENT_EVENTS} AND $3 <> '' THEN $3 ELSE ${SQL_ID('bc', 'n % 5000')} END AS client,
        date_trunc('minute', now() - interval '365 days' + random() * interval '425 days') AS at
      FROM generate_series($1::bigint, $2::bigint - 1) AS n) e
    ON CONFLICT DO NOTHING`,
  [from, to, CLIENT]);
}

// The offers of events n of [from, to): each event offered to 20 guards,
// the answered ones with two guards accepted, nine on past events (so that
// a guard has some 500 accepted jobs at a million events). Numbers are
// bigint: the guard's spread passes 2^31 at some 271 000 events. With the
// event's end on the offer where the backend keeps it (a server that
// keeps it fills it itself only when it is missing, row by row).
function insertOffers(db, from, to, withEnd) {
  return db.query(`
    INSERT INTO "JobOffer" ("objectId", "createdAt", "updatedAt", "event", "guard", "answer", "distanceMiles",
      ${withEnd ? '"eventEnd", ' : ''}"_rperm", "_wperm")
    SELECT ${SQL_ID('bo', 'e.n * ' + OFFERS_PER_EVENT + ' + k')}, now(), now(), e."objectId",
      ${SQL_ID('bg', `(e.n * 7919 + k * 104729) % ${GUARDS}`)},
      CASE WHEN e.n % 3 = 0 THEN 'Pending'
        WHEN k < CASE WHEN e."eventDate" < now() THEN 9 ELSE 2 END THEN 'Accepted' ELSE 'Declined' END,
      round((random() * 25)::numeric, 1),
      ${withEnd ? `e."eventDate" + e."eventLength" * interval '1 hour', ` : ''}'{}', '{}'
    FROM (SELECT "objectId", "eventDate", "eventLength", substr("objectId", 3)::bigint AS n FROM "ClientEvent"
          WHERE "objectId" >= ${SQL_ID('be', '$1::bigint')} AND "objectId" < ${SQL_ID('be', '$2::bigint')}) e,
      generate_series(0, ${OFFERS_PER_EVENT - 1}) AS k
    ON CONFLICT DO NOTHING`, [from, to]);
}

async function main() {
  if (!settings.PG_DATABASE.endsWith('_bench')) {
    throw new Error(`refusing to seed ${settings.PG_DATABASE}: only a benchmarks' database (…_bench)`);
  }
  const db = new Client({ connectionString: databaseURI(settings) });
  await db.connect();
  const count = async (sql) => Number((await db.query(sql)).rows[0].n);
  try {
    // Guards: homes spread over the Los Angeles basin, kinds, languages,
    // CPR and gender mixed; each with one Android device.
    const guards = await count(`SELECT count(*) AS n FROM "_User" WHERE "objectId" LIKE 'bg%'`);
    if (guards < GUARDS) {
      await db.query(`
        INSERT INTO "_User" ("objectId", "createdAt", "updatedAt", "username", "email", "UserType", "Approved",
          "answeredQuestions", "uploadedPics", "jobType", "location", "Language", "CPR", "Gender",
          "firstName", "lastName", "guardRating", "totalstars", "totalratings", "_rperm", "_wperm")
        SELECT id, now(), now(), 'guard' || n || '@bench.guardbooking.localhost', 'guard' || n || '@bench.guardbooking.localhost',
          'Guard', true, true, true, 1 + n % 3,
          point(-118.65 + random() * 0.75, 33.75 + random() * 0.5),
          CASE WHEN n % 3 = 0 THEN '["English","Spanish"]'::jsonb ELSE '["English"]'::jsonb END,
          CASE WHEN n % 2 = 0 THEN 'Yes' ELSE 'No' END, CASE WHEN n % 4 = 0 THEN 'Female' ELSE 'Male' END,
          'Bench', 'Guard ' || n, 0, 0, 0, ARRAY[id], ARRAY[id]
        FROM (SELECT n, ${SQL_ID('bg', 'n')} AS id FROM generate_series($1::bigint, $2::bigint - 1) AS n) g`,
      [guards, GUARDS]);
      await db.query(`
        INSERT INTO "_Installation" ("objectId", "createdAt", "updatedAt", "installationId", "deviceType",
          "deviceToken", "pushType", "user", "badge")
        SELECT ${SQL_ID('bi', 'n')}, now(), now(), md5('bench-installation-' || n), 'android',
          'bench-' || n, 'gcm', ${SQL_ID('bg', 'n')}, 0
        FROM generate_series($1::bigint, $2::bigint - 1) AS n`, [guards, GUARDS]);
    }

    // Events from a year ago to two months ahead; past ones completed, a
    // tenth of the coming ones cancelled. The first 200 are the bench
    // Client's, the others spread over 5 000 Clients. Each batch of events
    // goes in one transaction with its offers, so a run that fails leaves
    // no event without them; offers missing from an older seeding (one
    // that failed between the two) are written first.
    const events = await count(`SELECT count(*) AS n FROM "ClientEvent" WHERE "objectId" LIKE 'be%'`);
    const offers = await count(`SELECT count(*) AS n FROM "JobOffer" WHERE "objectId" LIKE 'bo%'`);
    const withEnd = await count(`SELECT count(*) AS n FROM information_schema.columns
      WHERE table_name = 'JobOffer' AND column_name = 'eventEnd'`) > 0;
    if (offers < events * OFFERS_PER_EVENT) {
      for (let from = 0; from < events; from += BATCH) await insertOffers(db, from, Math.min(events, from + BATCH), withEnd);
    }
    for (let from = events; from < EVENTS; from += BATCH) {
      const to = Math.min(EVENTS, from + BATCH);
      await db.query('BEGIN');
      try {
        await insertEvents(db, from, to);
        await insertOffers(db, from, to, withEnd);
        await db.query('COMMIT');
      } catch (error) {
        await db.query('ROLLBACK').catch(() => {});
        throw error;
      }
    }
    // A database that has settled as a running one's would (autovacuum):
    // statistics, and after new rows their visibility and hint bits, so
    // that the first requests do not pay for them.
    const added = guards < GUARDS || events < EVENTS || offers < events * OFFERS_PER_EVENT;
    for (const table of ['_User', '_Installation', 'ClientEvent', 'JobOffer']) {
      await db.query(`${added ? 'VACUUM (ANALYZE)' : 'ANALYZE'} "${table}"`);
    }
    const totals = await db.query(`SELECT
      (SELECT count(*) FROM "_User" WHERE "objectId" LIKE 'bg%') AS guards,
      (SELECT count(*) FROM "ClientEvent") AS events,
      (SELECT count(*) FROM "JobOffer") AS offers`);
    console.error(`seeded: ${JSON.stringify(totals.rows[0])}`);
  } finally {
    await db.end();
  }
}

main().catch((error) => {
  console.error(error.message || error);
  process.exit(1);
});

'use strict';
// The database indexes the backend's requests rely on, so that none of them
// reads a whole class: what the cloud functions filter and sort by, and a
// spatial index on the guards' homes. Created at every start when missing
// (CREATE INDEX IF NOT EXISTS), so existing databases get them too; tables
// that do not exist yet are skipped and indexed at a later start.
const { Client } = require('pg');

// The guards' homes as PostGIS geography. Parse keeps a GeoPoint as a
// PostgreSQL point (x = longitude, y = latitude); the spatial query of
// "getClosestGuards" filters on exactly this expression.
const HOME_GEOGRAPHY = '(("location"::geometry)::geography)';

// The kinds of guard, each with a spatial index of its own.
const GUARD_KINDS = [1, 2, 3];

const INDEXES = [
  // A guard's offers by answer and by the end of their event: "getJobs"
  // reads only those still to come, "acceptjob" the accepted ones near the
  // day, the mails and ratings a guard's offers of one answer.
  { table: 'JobOffer', name: 'app_joboffer_guard_answer_end', using: '("guard", "answer", "eventEnd")' },
  // One offer per event and guard ("getClosestGuards" writes them under the
  // event's lock); also the offers of an event and its places taken.
  { table: 'JobOffer', name: 'app_joboffer_event_guard', unique: true, using: '("event", "guard")' },
  // "getEvents": a Client's events in date order.
  { table: 'ClientEvent', name: 'app_clientevent_client_date', using: '("client", "eventDate")' },
  // "createEvent": one event per order attempt of a Client, also when the
  // same attempt reaches both server processes at once.
  {
    table: 'ClientEvent', name: 'app_clientevent_client_orderkey', unique: true, using: '("client", "orderKey")',
    where: '"orderKey" IS NOT NULL',
  },
  // The completion sweep: pending events by date.
  { table: 'ClientEvent', name: 'app_clientevent_status_date', using: '("status", "eventDate")' },
  // "getClosestGuards": approved guards near a position.
  {
    table: '_User', name: 'app_user_approved_home', using: `USING gist (${HOME_GEOGRAPHY})`,
    where: '"Approved" = true AND "location" IS NOT NULL',
  },
  // "getClosestGuards": the approved guards of one kind, nearest first on
  // the plane of longitude and latitude.
  ...GUARD_KINDS.map((kind) => ({
    table: '_User', name: `app_user_approved_home_kind${kind}`, using: 'USING gist ("location")',
    where: `"Approved" = true AND "location" IS NOT NULL AND "jobType" = ${kind}`,
  })),
  // Pushes to users' devices.
  { table: '_Installation', name: 'app_installation_user', using: '("user")' },
  // Every request with a session token looks its session up.
  { table: '_Session', name: 'app_session_token', using: '("sessionToken")' },
  // Ratings of an event.
  { table: 'Rating', name: 'app_rating_event_guard', using: '("event", "guard")' },
];

// Attendance records (cloud/lib/attendance.js).
const ATTENDANCE_INDEXES = [
  // One record per guard and event; also the records of an event.
  { table: 'Attendance', name: 'app_attendance_event_guard', unique: true, using: '("event", "guard")' },
  // The scheduled work: the records still in play.
  { table: 'Attendance', name: 'app_attendance_state_event', using: '("state", "event")' },
];
INDEXES.push(...ATTENDANCE_INDEXES);

// Indexes of earlier versions that those above serve now; each costs every
// offer written.
const OBSOLETE = [
  { table: 'JobOffer', name: 'app_joboffer_guard_answer' },
  { table: 'JobOffer', name: 'app_joboffer_event_answer' },
];

// The end of an offer's event, kept on the offer ("eventEnd") so that a
// guard's index can tell the jobs to come from the past ones: an offer
// written without it gets it from its event, a change of an event's times
// reaches its offers, and offers of earlier versions get it once.
const eventEnd = (e) => `COALESCE(${e}."eventDate", to_timestamp(${e}."eventSeconds"))
  + COALESCE(${e}."eventLength", 0) * interval '1 hour'`;
const EVENT_END_STEPS = [
  `CREATE OR REPLACE FUNCTION app_joboffer_event_end() RETURNS trigger LANGUAGE plpgsql AS $$
   BEGIN
     SELECT ${eventEnd('e')} INTO NEW."eventEnd" FROM "ClientEvent" e WHERE e."objectId" = NEW."event";
     RETURN NEW;
   END $$`,
  `CREATE OR REPLACE TRIGGER app_joboffer_event_end BEFORE INSERT ON "JobOffer"
   FOR EACH ROW WHEN (NEW."eventEnd" IS NULL) EXECUTE FUNCTION app_joboffer_event_end()`,
  `CREATE OR REPLACE FUNCTION app_clientevent_times() RETURNS trigger LANGUAGE plpgsql AS $$
   BEGIN
     UPDATE "JobOffer" SET "eventEnd" = ${eventEnd('NEW')} WHERE "event" = NEW."objectId";
     RETURN NULL;
   END $$`,
  `CREATE OR REPLACE TRIGGER app_clientevent_times AFTER UPDATE ON "ClientEvent"
   FOR EACH ROW WHEN (OLD."eventDate" IS DISTINCT FROM NEW."eventDate"
     OR OLD."eventSeconds" IS DISTINCT FROM NEW."eventSeconds"
     OR OLD."eventLength" IS DISTINCT FROM NEW."eventLength")
   EXECUTE FUNCTION app_clientevent_times()`,
];
const EVENT_END_BACKFILL = `UPDATE "JobOffer" o SET "eventEnd" = ${eventEnd('e')}
  FROM "ClientEvent" e WHERE e."objectId" = o."event" AND o."eventEnd" IS NULL`;

// Steps done once for a database, recorded in app_migrations.
async function once(client, name, work) {
  await client.query(`CREATE TABLE IF NOT EXISTS app_migrations (
    name text PRIMARY KEY, done_at timestamptz NOT NULL DEFAULT now())`);
  const { rowCount } = await client.query('SELECT 1 FROM app_migrations WHERE name = $1', [name]);
  if (rowCount) return;
  await work();
  await client.query('INSERT INTO app_migrations (name) VALUES ($1) ON CONFLICT DO NOTHING', [name]);
}

async function keepEventEnd(client, log) {
  for (const step of EVENT_END_STEPS) await client.query(step);
  await once(client, 'joboffer-event-end', async () => {
    const { rowCount } = await client.query(EVENT_END_BACKFILL);
    if (rowCount) log(`the end of their event written on ${rowCount} offer(s)`);
  });
}

function statement({ table, name, unique, using, where }) {
  const body = using.startsWith('USING') ? using : `USING btree ${using}`;
  return `CREATE ${unique ? 'UNIQUE ' : ''}INDEX IF NOT EXISTS "${name}" ON "${table}" ${body}`
    + (where ? ` WHERE ${where}` : '');
}

// Creates the missing indexes; a failure (such as duplicate offers left by
// an older version under the unique index) is logged and the rest go on.
async function applyIndexes(connectionString, log = () => {}) {
  const client = new Client({ connectionString });
  await client.connect();
  try {
    const { rows } = await client.query(
      "SELECT table_name FROM information_schema.tables WHERE table_schema = 'public'");
    const tables = new Set(rows.map((row) => row.table_name));
    if (tables.has('JobOffer') && tables.has('ClientEvent')) {
      await keepEventEnd(client, log).catch((error) => log(`the offers' event end is not kept: ${error.message}`));
    }
    for (const index of INDEXES) {
      if (!tables.has(index.table)) continue;
      try {
        await client.query(statement(index));
      } catch (error) {
        log(`index ${index.name} on ${index.table} not created: ${error.message}`);
      }
    }
    for (const index of OBSOLETE) {
      if (tables.has(index.table)) await client.query(`DROP INDEX IF EXISTS "${index.name}"`);
    }
  } finally {
    await client.end().catch(() => {});
  }
}

module.exports = { applyIndexes, INDEXES, HOME_GEOGRAPHY, GUARD_KINDS };

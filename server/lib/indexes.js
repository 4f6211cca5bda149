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

const INDEXES = [
  // "getJobs": a guard's offers by answer.
  { table: 'JobOffer', name: 'app_joboffer_guard_answer', using: '("guard", "answer")' },
  // One offer per event and guard ("getClosestGuards" inserts with ON
  // CONFLICT DO NOTHING); also the offers of an event.
  { table: 'JobOffer', name: 'app_joboffer_event_guard', unique: true, using: '("event", "guard")' },
  // "acceptjob": the places taken of an event.
  { table: 'JobOffer', name: 'app_joboffer_event_answer', using: '("event", "answer")' },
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
    for (const index of INDEXES) {
      if (!tables.has(index.table)) continue;
      try {
        await client.query(statement(index));
      } catch (error) {
        log(`index ${index.name} on ${index.table} not created: ${error.message}`);
      }
    }
  } finally {
    await client.end().catch(() => {});
  }
}

module.exports = { applyIndexes, INDEXES, HOME_GEOGRAPHY };

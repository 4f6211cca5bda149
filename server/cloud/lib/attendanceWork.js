'use strict';
// The scheduled work of attendance, run by the background sweep of every
// server process (index.js) and by "adminAttendanceStep", each time with
// the instant it stands for ("now"):
//   - the places of events from 25 h before the start get their records;
//   - 24 h to 13 h before the start: "Still coming?" to the guard (once);
//   - from 12 h before the start: a place still unconfirmed is released
//     and offered again;
//   - 2 h to 1 h before the start: a reminder to the guard (once);
//   - from 10 minutes after the start (or after a replacement took the
//     place) until the end: the Client is told of each agent not checked
//     in (once per agent);
//   - 30 minutes after the end: an agent still checked in is checked out,
//     marked "automatic"; then the Client gets the summary of its agents'
//     hours by mail (once per event, within a day of its end).
// Each rule is one statement that marks the records and queues their pushes
// together, guarded by the mark it sets: run twice, or by two processes at
// once, it does its work once. The lock only spares the others the effort.
// With `events` (ids), only the records of those events are touched: an
// instant other than the present is for them alone, never the whole base.
const runtime = require('../../lib/runtime');
const { pushData } = require('./notifications');
const { exclusiveWork } = require('./exclusiveWork');
const { ensureRecords, release, offerAgain, recordsOf } = require('./attendance');
const records = require('./records');
const mails = require('./mails');
const { emailOf } = require('./caller');
const { redact } = require('../../lib/redact');

const START = 'COALESCE(e."eventDate", to_timestamp(e."eventSeconds"))';
const END = `(${START} + COALESCE(e."eventLength", 0) * interval '1 hour')`;

// Records of the given states at events of the given statuses, with `when`
// (SQL on the event's START and END against $1, the instant) and `unmarked`
// (the record's column that must still be empty), and `scope` (SQL that
// limits the events e, or '').
function due({ states, statuses, when, unmarked, scope = '' }) {
  return `SELECT a."objectId" FROM "Attendance" a JOIN "ClientEvent" e ON e."objectId" = a."event"
    WHERE a."state" IN (${states.map((s) => `'${s}'`).join(', ')})
      AND e."status" IN (${statuses.map((s) => `'${s}'`).join(', ')})
      AND ${when}${unmarked ? ` AND a."${unmarked}" IS NULL` : ''}${scope}`;
}

// The events of a run: all, or those of `events` as the statement's
// parameter `$n` (pushed onto `values`).
function scoped(events, values, column = 'e."objectId"') {
  if (!events) return '';
  values.push(events);
  return ` AND ${column} = ANY($${values.length}::text[])`;
}

// Marks `column` = now on the due records and queues `kind` to their `to`
// ("guard" or "client"); answers how many.
async function markAndPush(now, events, { column, kind, to, ...rule }) {
  const values = [new Date(now), JSON.stringify(pushData(kind))];
  const scope = scoped(events, values);
  const { rows } = await runtime.sql.query(`
    WITH marked AS (
      UPDATE "Attendance" SET "${column}" = $1, "updatedAt" = now()
      WHERE "objectId" IN (${due({ ...rule, unmarked: column, scope })}) AND "${column}" IS NULL
      RETURNING "event", "guard", "client"),
    pushes AS (SELECT "${to}" AS user_id, $2::jsonb || jsonb_build_object('eventId', "event", 'guardId', "guard") AS data
               FROM marked),
    ${runtime.pushOutbox.queueEachStatement('pushes')}
    SELECT count(*)::int AS n FROM marked WHERE (SELECT count(*) FROM woken) >= 0`, values);
  return rows[0]?.n || 0;
}

async function attendanceStep({ now = Date.now(), events } = {}) {
  const done = {};
  // Every place of the events in play has its record (also those accepted
  // before records were kept).
  const recordValues = [new Date(now)];
  done.recorded = await ensureRecords(null, {
    where: `e."status" IN ('Pending', 'Completed') AND ${START} - interval '25 hours' <= $1
      AND ${END} + interval '30 minutes' > $1${scoped(events, recordValues)}`,
    values: recordValues,
  });
  done.asked = await markAndPush(now, events, {
    column: 'confirmAskedAt', kind: 'stillcoming', to: 'guard',
    states: ['Accepted'], statuses: ['Pending'],
    when: `${START} - interval '24 hours' <= $1 AND ${START} - interval '13 hours' > $1 AND a."confirmed" IS NULL`,
  });
  const unconfirmedValues = [new Date(now)];
  const { rows: unconfirmed } = await runtime.sql.query(due({
    states: ['Accepted'], statuses: ['Pending'],
    when: `${START} - interval '12 hours' <= $1 AND ${START} > $1
      AND a."confirmAskedAt" IS NOT NULL AND a."confirmed" IS NULL`,
    scope: scoped(events, unconfirmedValues),
  }), unconfirmedValues);
  const released = await release(unconfirmed.map((row) => row.objectId), 'unconfirmed', now, { from: ['Accepted'] });
  done.released = unconfirmed.length;
  for (const eventId of released) await offerAgain(eventId);
  done.reminded = await markAndPush(now, events, {
    column: 'remindedAt', kind: 'jobreminder', to: 'guard',
    states: ['Accepted'], statuses: ['Pending'],
    when: `${START} - interval '2 hours' <= $1 AND ${START} - interval '1 hour' > $1`,
  });
  done.noShows = await markAndPush(now, events, {
    column: 'noShowNotifiedAt', kind: 'noshow', to: 'client',
    states: ['Accepted', 'OnTheWay'], statuses: ['Pending', 'Completed'],
    when: `GREATEST(${START}, a."acceptedAt") + interval '10 minutes' <= $1 AND ${END} > $1`,
  });
  const checkOutValues = [new Date(now)];
  const { rowCount } = await runtime.sql.query(`
    UPDATE "Attendance" a SET "state" = 'CheckedOut', "checkOutBy" = 'automatic',
      "checkedOutAt" = ${END} + interval '30 minutes', "updatedAt" = now()
    FROM "ClientEvent" e
    WHERE e."objectId" = a."event" AND a."state" = 'CheckedIn' AND ${END} + interval '30 minutes' <= $1${scoped(events, checkOutValues)}`,
  checkOutValues);
  done.checkedOut = rowCount;
  done.summaries = await mailSummaries(now, events);
  return done;
}

// Claims the events whose summary is due (the claim is the mark: two
// processes never both mail one), then mails each its Client. A mail that
// fails is logged and not tried again.
async function mailSummaries(now, events) {
  const values = [new Date(now)];
  const scope = scoped(events, values);
  const { rows } = await runtime.sql.query(`
    UPDATE "ClientEvent" e SET "attendanceSummaryAt" = $1
    WHERE e."status" IN ('Pending', 'Completed') AND e."attendanceSummaryAt" IS NULL
      AND ${END} + interval '30 minutes' <= $1 AND ${END} + interval '1 day' > $1
      AND EXISTS (SELECT 1 FROM "Attendance" a WHERE a."event" = e."objectId")${scope}
    RETURNING e."objectId"`, values);
  for (const { objectId } of rows) {
    try {
      await mailSummary(objectId);
    } catch (error) {
      console.error(new Date().toISOString(), `the attendance summary of ${objectId} failed:`, redact(error.message || error));
    }
  }
  return rows.length;
}

async function mailSummary(eventId) {
  const event = await records.loadEvent(eventId);
  const client = await records.loadUser(event.get('client').id);
  const email = emailOf(client);
  if (!email) return;
  const list = await recordsOf(eventId);
  const guards = await new Parse.Query(Parse.User)
    .containedIn('objectId', list.map((record) => record.get('guard').id))
    .select('firstName').limit(1000).find(records.master);
  const names = new Map(guards.map((guard) => [guard.id, guard.get('firstName') || 'Agent']));
  const rows = list
    .sort((a, b) => a.createdAt - b.createdAt)
    .map((record) => ({
      name: names.get(record.get('guard').id) || 'Agent',
      state: record.get('state'), releaseReason: record.get('releaseReason'),
      checkedInAt: record.get('checkedInAt'), checkInMethod: record.get('checkInMethod'),
      checkedOutAt: record.get('checkedOutAt'), checkOutBy: record.get('checkOutBy'),
    }));
  await mails.attendanceSummary(email, event, rows);
}

// The sweep's step (attendanceStepOnce) and the administrator's (attendanceStepNow).
const { once: attendanceStepOnce, now: attendanceStepNow } = exclusiveWork('attendance-step', attendanceStep);

module.exports = { attendanceStep, attendanceStepOnce, attendanceStepNow };

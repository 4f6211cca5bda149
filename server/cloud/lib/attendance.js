'use strict';
// Attendance: one record per accepted guard and event, in the class
// "Attendance", from "Accepted" through "OnTheWay" and "CheckedIn" to
// "CheckedOut", or "Released" when the place was given up (the guard is not
// coming, did not confirm, or did not come). Records are written with plain
// SQL, each step a conditional UPDATE, so that a step happens once however
// many calls reach however many server processes at once, and the push it
// promises is queued in the same statement (lib/pushOutbox.js).
const crypto = require('crypto');
const runtime = require('../../lib/runtime');
const { redact } = require('../../lib/redact');
const records = require('./records');
const { objectIds } = require('./objectIds');
const { definedFunction } = require('./guarded');
const { pushData, jobPushData } = require('./notifications');
const { forbidden } = require('./failure');

const MINUTE_MS = 60 * 1000;
const ON_THE_WAY_BEFORE_MS = 60 * MINUTE_MS;   // "on my way" opens this long before the start
const CHECK_IN_BEFORE_MS = 30 * MINUTE_MS;     // check-in opens this long before the start
const CHECK_OUT_AFTER_MS = 30 * MINUTE_MS;     // check-out closes (and happens by itself) this long after the end
const NO_SHOW_AFTER_MS = 10 * MINUTE_MS;       // an agent not checked in this long after the start may be replaced
const MAX_ACCURACY_METRES = 100;
const DEFAULT_RADIUS_METRES = 150;

const STATES = { accepted: 'Accepted', onTheWay: 'OnTheWay', checkedIn: 'CheckedIn', checkedOut: 'CheckedOut', released: 'Released' };
const NOT_ARRIVED = [STATES.accepted, STATES.onTheWay];

// The event's place as PostGIS geography (Parse keeps a GeoPoint as a point,
// x = longitude, y = latitude).
const EVENT_GEOGRAPHY = '(("location"::geometry)::geography)';

function radiusMetres() {
  const value = Number(runtime.settings?.CHECK_IN_RADIUS_METRES);
  return Number.isFinite(value) && value > 0 ? value : DEFAULT_RADIUS_METRES;
}

// The event's arrival code: six digits made from the event's id with the
// service's key, so nothing is stored and only the service can tell it.
function arrivalCode(eventId) {
  const key = runtime.settings?.ARRIVAL_CODE_KEY || runtime.settings?.PARSE_MASTER_KEY;
  const digest = crypto.createHmac('sha256', `arrival-code:${key}`).update(eventId).digest();
  return String(digest.readUInt32BE(0) % 1000000).padStart(6, '0');
}

function codeMatches(eventId, typed) {
  const expected = Buffer.from(arrivalCode(eventId));
  const given = Buffer.from(String(typed).replace(/\s+/g, ''));
  return given.length === expected.length && crypto.timingSafeEqual(given, expected);
}

// Makes the records of accepted guards that have none yet, and takes back
// a released place whose guard accepted it again: of one event, or with
// `where` (SQL on the offer o and its event e, $1 the first of `values`)
// of the events it names.
async function ensureRecords(eventId, { where = 'o."event" = $1', values = [eventId] } = {}) {
  const { rows } = await runtime.sql.query(`
    SELECT o."event", o."guard", e."client", o."answeredAt" FROM "JobOffer" o JOIN "ClientEvent" e ON e."objectId" = o."event"
    WHERE ${where} AND o."answer" = 'Accepted'
      AND NOT EXISTS (SELECT 1 FROM "Attendance" a WHERE a."event" = o."event" AND a."guard" = o."guard"
                      AND a."state" <> 'Released')
    LIMIT 5000`, values);
  if (!rows.length) return 0;
  await runtime.sql.query(`
    INSERT INTO "Attendance" ("objectId", "createdAt", "updatedAt", "event", "guard", "client", "state", "acceptedAt",
                              "_rperm", "_wperm")
    SELECT r.id, now(), now(), r.event, r.guard, r.client, 'Accepted', r.accepted, ARRAY[r.guard, r.client], '{}'
    FROM unnest($1::text[], $2::text[], $3::text[], $4::text[], $5::timestamptz[]) AS r(id, event, guard, client, accepted)
    ON CONFLICT ("event", "guard") DO UPDATE SET "state" = 'Accepted', "updatedAt" = now(),
      "acceptedAt" = EXCLUDED."acceptedAt",
      "releasedAt" = NULL, "releaseReason" = NULL, "confirmAskedAt" = NULL, "confirmed" = NULL,
      "confirmedAt" = NULL, "remindedAt" = NULL, "noShowNotifiedAt" = NULL, "onTheWayAt" = NULL
    WHERE "Attendance"."state" = 'Released'`,
  [objectIds(rows.length), rows.map((row) => row.event), rows.map((row) => row.guard), rows.map((row) => row.client),
    rows.map((row) => row.answeredAt)]);
  return rows.length;
}

// A guard who withdrew before arriving leaves no record.
async function dropWithdrawn(eventId, guardId) {
  await runtime.sql.query(`DELETE FROM "Attendance" WHERE "event" = $1 AND "guard" = $2 AND "state" = ANY($3::text[])`,
    [eventId, guardId, NOT_ARRIVED]);
}

// The records of an event (or of one guard at it), as Parse objects.
function recordsOf(eventId, guardId) {
  const query = new Parse.Query('Attendance').equalTo('event', records.eventRef(eventId)).limit(1000);
  if (guardId) query.equalTo('guard', records.userRef(guardId));
  return query.find(records.master);
}

// A record as its readers get it: never the check-in position.
function shown(record) {
  const answer = record.toJSON();
  delete answer.checkInPosition;
  delete answer.ACL;
  return { ...answer, __type: 'Object', className: 'Attendance' };
}

// The guard's offer of the event and its record (made when missing).
async function ownRecord(eventId, guardId) {
  const offer = await records.offerOf(eventId, guardId);
  if (offer?.get('answer') === 'Accepted') await ensureRecords(eventId);
  const [record] = await recordsOf(eventId, guardId);
  return { offer, record };
}

// The guard's record at the event, for a step of the guard's own: only a
// guard who holds a place there has one.
async function placeOf(eventId, guardId) {
  const { offer, record } = await ownRecord(eventId, guardId);
  if (record?.get('state') === STATES.released) throw forbidden('Your place at this job was released.');
  if (!record || offer?.get('answer') !== 'Accepted') throw forbidden('You do not hold a place at this job.');
  return record;
}

// Moves one record from one of the states `from` to the fields of `set`
// (column -> value), in one statement with the push `push` ({ kind, to:
// "guard" | "client" }) when given; answers whether it moved.
async function step(recordId, from, set, push) {
  const columns = Object.keys(set);
  const values = [recordId, from, ...columns.map((column) => set[column])];
  const assignments = columns.map((column, i) => `"${column}" = $${i + 3}`).join(', ');
  const pushValue = values.length + 1;
  if (push) values.push(JSON.stringify(pushData(push.kind)));
  const text = `WITH moved AS (
      UPDATE "Attendance" SET ${assignments}, "updatedAt" = now()
      WHERE "objectId" = $1 AND "state" = ANY($2::text[])
      RETURNING "objectId", "event", "guard", "client")
    ${push ? `, pushes AS (SELECT "${push.to}" AS user_id,
        $${pushValue}::jsonb || jsonb_build_object('eventId', "event", 'guardId', "guard") AS data FROM moved),
      ${runtime.pushOutbox.queueEachStatement('pushes')}` : ''}
    SELECT "objectId" FROM moved${push ? ' WHERE (SELECT count(*) FROM woken) >= 0' : ''}`;
  const { rows } = await runtime.sql.query(text, values);
  return rows.length > 0;
}

// Releases the places of the records that are still `from` one of the
// states given, telling their guards; answers the events concerned.
async function release(recordIds, reason, now, { from = NOT_ARRIVED } = {}) {
  if (!recordIds.length) return [];
  const { rows } = await runtime.sql.query(`
    WITH released AS (
      UPDATE "Attendance" SET "state" = 'Released', "releasedAt" = $2, "releaseReason" = $3, "updatedAt" = now()
      WHERE "objectId" = ANY($1::text[]) AND "state" = ANY($4::text[])
      RETURNING "event", "guard"),
    offers AS (
      UPDATE "JobOffer" o SET "answer" = 'Released', "answeredAt" = $2, "updatedAt" = now()
      FROM released r WHERE o."event" = r."event" AND o."guard" = r."guard" AND o."answer" = 'Accepted'
      RETURNING o."event"),
    pushes AS (SELECT "guard" AS user_id, $5::jsonb || jsonb_build_object('eventId', "event") AS data FROM released),
    ${runtime.pushOutbox.queueEachStatement('pushes')}
    SELECT DISTINCT "event" FROM released WHERE (SELECT count(*) FROM woken) + (SELECT count(*) FROM offers) >= 0`,
  [recordIds, new Date(now), reason, from, JSON.stringify(pushData('placereleased'))]);
  return rows.map((row) => row.event);
}

// Offers a released place again: a "newjob" push to the guards whose offer
// is still open, and a new round of "getClosestGuards" for the event's
// Client (guards in range without an offer). Answers how many were offered
// anew; a round the Client may not have now is logged and skipped.
async function offerAgain(eventId) {
  const event = await records.loadEvent(eventId);
  if (event.get('status') !== 'Pending') return 0;
  await runtime.sql.query(`
    WITH users AS (SELECT "guard" AS user_id FROM "JobOffer" WHERE "event" = $1 AND "answer" = 'Pending'),
    ${runtime.pushOutbox.queueStatement('users', '$2')}
    SELECT count(*) FROM woken`, [eventId, JSON.stringify(jobPushData('newjob', event))]);
  const round = definedFunction('getClosestGuards');
  const gender = event.get('gender');
  try {
    const params = {
      eventid: { __type: 'Pointer', className: 'ClientEvent', objectId: eventId },
      eventLocation: event.get('location').toJSON(),
      eventCPR: event.get('CPR') === 'Yes' ? 'Yes' : '',
      eventJobType: event.get('guardType'),
      eventLang: event.get('language'),
      ...(['Male', 'Female', 'either'].includes(gender) ? { eventGender: gender } : {}),
    };
    const client = await records.loadUser(event.get('client').id);
    const answer = await round({ params, user: client, master: false, functionName: 'getClosestGuards' });
    return answer?.offered || 0;
  } catch (error) {
    console.error(new Date().toISOString(), `offering event ${eventId} again failed:`, redact(error.message || error));
    return 0;
  }
}

module.exports = {
  STATES, NOT_ARRIVED, MINUTE_MS, ON_THE_WAY_BEFORE_MS, CHECK_IN_BEFORE_MS, CHECK_OUT_AFTER_MS, NO_SHOW_AFTER_MS,
  MAX_ACCURACY_METRES, EVENT_GEOGRAPHY, radiusMetres, arrivalCode, codeMatches,
  ensureRecords, dropWithdrawn, recordsOf, shown, ownRecord, placeOf, step, release, offerAgain,
};

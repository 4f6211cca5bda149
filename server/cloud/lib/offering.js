'use strict';
// A round of offers of a pending event: the approved guards of its kind or
// a higher one (an ARMED guard also takes GUARD and EXECUTIVE jobs, an
// EXECUTIVE one GUARD jobs) who live within 25 miles of it and meet its CPR, language and gender wishes
// (the nearest 1000 at most) and have no offer of it yet get one, and their
// "newjob" push. Asked again, a round offers only guards who had no offer
// yet, so it sends no offer and no push twice. The event is marked
// `offeredAt` by its first round, whether or not anyone matched: the
// order's offers are made (see lib/orderFinishing.js).
//
// The guards are found through a spatial index of their kind and the
// offers written in one statement; both go straight to the database, as no
// Parse object is needed for either. The same statement queues the guards'
// push (lib/pushOutbox.js) and marks the event: the push and the mark exist
// exactly when the offers do.
const runtime = require('../../lib/runtime');
const { HOME_GEOGRAPHY, GUARD_KINDS } = require('../../lib/indexes');
const { objectIds } = require('./objectIds');
const { nearestOnSphere, nearestOfKinds, servingKinds, sphereMetres } = require('./planeCandidates');
const booking = require('./booking');
const { OFFER_RADIUS_MILES } = booking;
const sql = require('./sql');
const { jobPushData } = require('./notifications');

const MAX_OFFERS = 1000;
// The radius as Parse measures it (miles on a 3958.8-mile sphere, compared
// in metres of a 6371 km one), so the same guards match as through a query.
const RADIUS_METRES = (OFFER_RADIUS_MILES / 3958.8) * 6371 * 1000;
// The spheroid index's margin: it keeps every guard the sphere takes, and
// the exact test on the sphere follows.
const INDEX_MARGIN = 1.01;
// Guards read nearest first on the plane of longitude and latitude, of
// which the nearest on the sphere are kept (see nearestOnPlane): enough
// that a crowded kind at this service's latitudes needs no second query.
const PLANE_CANDIDATES = 1500;

// The SQL of the event's wishes past place, kind and language; their
// values are added to `values`.
function wishes(event, values) {
  const extra = [];
  if (event.get('CPR') === 'Yes') extra.push(`AND "CPR" = 'Yes'`);
  const gender = event.get('gender');
  if (gender === 'Male' || gender === 'Female') {
    values.push(gender);
    extra.push(`AND "Gender" = $${values.length}`);
  }
  return extra.join(' ');
}

// The matching guards within the radius, nearest first, through the kind's
// own index (see lib/indexes.js): it walks matching guards only, nearest
// on the plane first, and stops at PLANE_CANDIDATES; their distances on the
// sphere follow. Null where these candidates may not hold them all
// (lib/planeCandidates.js).
async function nearestOnPlane(event, kind, languages, latitude, longitude) {
  const values = [longitude, latitude, JSON.stringify(languages), PLANE_CANDIDATES];
  const extra = wishes(event, values);
  const candidates = await sql.rows(`
    SELECT "objectId" AS id, "location"[1] AS latitude, "location"[0] AS longitude,
      "location" <-> point($1, $2) AS planar
    FROM "_User"
    WHERE "Approved" = true AND "location" IS NOT NULL AND "jobType" = ${kind}
      AND ("UserType" <> 'Client' OR "UserType" IS NULL)
      AND "Language" @> $3::jsonb
      ${extra}
    ORDER BY "location" <-> point($1, $2)
    LIMIT $4`, values);
  // Their distances on the sphere, here rather than in the database (a
  // function call of PostGIS a row there).
  for (const row of candidates) row.metres = sphereMetres(latitude, longitude, row.latitude, row.longitude);
  return nearestOnSphere(candidates, { latitude, radiusMetres: RADIUS_METRES, max: MAX_OFFERS, read: PLANE_CANDIDATES });
}

// The same guards through the spatial index on the spheroid, for where the
// plane's candidates fall short (a crowded kind far from the equator).
async function nearestOnSpheroid(event, kinds, languages, latitude, longitude) {
  const values = [longitude, latitude, RADIUS_METRES, RADIUS_METRES * INDEX_MARGIN, kinds,
    JSON.stringify(languages), MAX_OFFERS];
  const extra = wishes(event, values);
  return sql.rows(`
    SELECT "objectId" AS id, "location"[1] AS latitude, "location"[0] AS longitude
    FROM "_User"
    WHERE "Approved" = true AND "location" IS NOT NULL
      AND ST_DWithin(${HOME_GEOGRAPHY}, ST_SetSRID(ST_MakePoint($1, $2), 4326)::geography, $4)
      AND ST_DistanceSphere("location"::geometry, POINT($1, $2)::geometry) <= $3
      AND ("UserType" <> 'Client' OR "UserType" IS NULL)
      AND "jobType" = ANY($5::double precision[])
      AND "Language" @> $6::jsonb
      ${extra}
    ORDER BY ${HOME_GEOGRAPHY} <-> ST_SetSRID(ST_MakePoint($1, $2), 4326)::geography
    LIMIT $7`, values);
}

// The matching guards, nearest first (the nearest 1000 at most):
// [{ id, latitude, longitude }].
async function matchingGuards(event) {
  const languages = [...new Set(event.get('language') || [])];
  if (!languages.length) return [];   // as Parse's containsAll: an empty list matches nobody
  const kind = event.get('guardType');
  if (!GUARD_KINDS.includes(kind)) return [];
  const { latitude, longitude } = event.get('location');
  // Each serving kind through its own index; the nearest of them all.
  const kinds = servingKinds(kind, GUARD_KINDS);
  const perKind = await Promise.all(kinds.map((k) => nearestOnPlane(event, k, languages, latitude, longitude)));
  return nearestOfKinds(perKind, MAX_OFFERS) || nearestOnSpheroid(event, kinds, languages, latitude, longitude);
}

// In one statement: writes a pending offer for each guard that has none
// for the event yet, queues their "newjob" push and marks the event
// offered; answers { fresh: the ids of the guards newly offered, before:
// the event's offers before }. Runs under the event's lock, so no other
// round writes offers of the event meanwhile (the unique index on event and
// guard stands behind it); the offers, their push and the mark are made
// together or not at all.
async function writeRound(event, guards) {
  const ids = objectIds(guards.length);
  const eventPoint = event.get('location');
  const miles = guards.map((guard) => {
    const home = new Parse.GeoPoint(guard.latitude, guard.longitude);
    return Math.round(home.milesTo(eventPoint) * 10) / 10;
  });
  // Master-key only: an empty ACL. On the server's own pool, whose driver
  // sends the lists as three parameters (Parse's connection would write
  // 3000 values into the statement's text for the database to parse). The
  // closing count reads the statement's snapshot: the offers made before.
  const { rows: [row] } = await runtime.sql.query(`
    WITH inserted AS (
      INSERT INTO "JobOffer" ("objectId", "createdAt", "updatedAt", "event", "guard", "answer", "distanceMiles",
                              "eventEnd", "_rperm", "_wperm")
      SELECT offer.id, now(), now(), $1, offer.guard, 'Pending', offer.miles, $6, '{}', '{}'
      FROM unnest($2::text[], $3::text[], $4::float8[]) AS offer(id, guard, miles)
      WHERE NOT EXISTS (SELECT 1 FROM "JobOffer" o WHERE o."event" = $1 AND o."guard" = offer.guard)
      RETURNING "guard"),
    marked AS (
      UPDATE "ClientEvent" SET "offeredAt" = now(), "updatedAt" = now()
      WHERE "objectId" = $1 AND "offeredAt" IS NULL
      RETURNING 1),
    users AS (SELECT "guard" AS user_id FROM inserted),
    ${runtime.pushOutbox.queueStatement('users', '$5')}
    SELECT ARRAY(SELECT "guard" FROM inserted) AS fresh,
      (SELECT count(*)::int FROM "JobOffer" WHERE "event" = $1) AS before,
      (SELECT count(*) FROM woken) AS woken`,
  [event.id, ids, guards.map((guard) => guard.id), miles, JSON.stringify(jobPushData('newjob', event)),
    new Date(booking.endMs(event))]);
  return { fresh: row.fresh, before: row.before };
}

async function offerCount(eventId) {
  const [row] = await sql.rows('SELECT count(*)::int AS n FROM "JobOffer" WHERE "event" = $1', [eventId]);
  return row.n;
}

// One round for the event (a Parse object, loaded under the event's lock by
// the caller): { offered: newly offered, total: offers of the event }.
async function offerRound(event) {
  const { fresh, before } = await writeRound(event, await matchingGuards(event));
  return { offered: fresh.length, total: before + fresh.length };
}

module.exports = { offerRound, offerCount };

'use strict';
// "getClosestGuards": offers a new event to the approved guards of its kind
// who live within 25 miles of it and meet its CPR, language and gender
// wishes (the nearest 1000 at most), and notifies them ("newjob"). An event
// is offered once: asked again, it offers only guards who had no offer yet,
// so a repeated call sends no new offers and no pushes.
//
// The guards are found through the spatial index on their homes and the
// offers written in one statement; both go straight to the database, as no
// Parse object is needed for either. The same statement queues the guards'
// push (lib/pushOutbox.js): it exists exactly when their offers do, and the
// answer does not wait for it to reach their devices.
const runtime = require('../../lib/runtime');
const { HOME_GEOGRAPHY } = require('../../lib/indexes');
const { newObjectId } = require('parse-server/lib/cryptoUtils');
const params = require('../lib/params');
const { forbidden, invalid } = require('../lib/failure');
const { requireClient } = require('../lib/caller');
const { OFFER_RADIUS_MILES } = require('../lib/booking');
const records = require('../lib/records');
const sql = require('../lib/sql');
const { pushData } = require('../lib/notifications');
const { spend } = require('../lib/limits');

const MAX_OFFERS = 1000;
// The radius as Parse measures it (miles on a 3958.8-mile sphere, compared
// in metres of a 6371 km one), so the same guards match as through a query.
const RADIUS_METRES = (OFFER_RADIUS_MILES / 3958.8) * 6371 * 1000;
// The index works on the spheroid; a margin keeps every guard the sphere
// takes, and the exact test on the sphere follows.
const INDEX_MARGIN = 1.01;

// The matching guards, nearest first: [{ id, latitude, longitude }]. The
// index hands the guards out nearest first, so the search stops at the
// 1000th match however many guards live around.
async function matchingGuards(event) {
  const languages = [...new Set(event.get('language') || [])];
  if (!languages.length) return [];   // as Parse's containsAll: an empty list matches nobody
  const { latitude, longitude } = event.get('location');
  const values = [longitude, latitude, RADIUS_METRES, RADIUS_METRES * INDEX_MARGIN,
    event.get('guardType'), JSON.stringify(languages), MAX_OFFERS];
  const extra = [];
  if (event.get('CPR') === 'Yes') extra.push(`AND "CPR" = 'Yes'`);
  const gender = event.get('gender');
  if (gender === 'Male' || gender === 'Female') {
    values.push(gender);
    extra.push(`AND "Gender" = $${values.length}`);
  }
  const rows = await sql.rows(`
    SELECT "objectId" AS id, "location"[1] AS latitude, "location"[0] AS longitude
    FROM "_User"
    WHERE "Approved" = true AND "location" IS NOT NULL
      AND ST_DWithin(${HOME_GEOGRAPHY}, ST_SetSRID(ST_MakePoint($1, $2), 4326)::geography, $4)
      AND ST_DistanceSphere("location"::geometry, POINT($1, $2)::geometry) <= $3
      AND ("UserType" <> 'Client' OR "UserType" IS NULL)
      AND "jobType" = $5
      AND "Language" @> $6::jsonb
      ${extra.join(' ')}
    ORDER BY ${HOME_GEOGRAPHY} <-> ST_SetSRID(ST_MakePoint($1, $2), 4326)::geography
    LIMIT $7`, values);
  return rows;
}

// Writes a pending offer for each guard that has none for the event yet and
// queues their "newjob" push; answers the ids of the guards newly offered.
async function insertOffers(eventId, guards, eventPoint) {
  if (!guards.length) return [];
  const ids = guards.map(() => newObjectId());
  const miles = guards.map((guard) => {
    const home = new Parse.GeoPoint(guard.latitude, guard.longitude);
    return Math.round(home.milesTo(eventPoint) * 10) / 10;
  });
  // Master-key only: an empty ACL. On the server's own pool, whose driver
  // sends the lists as three parameters (Parse's connection would write
  // 3000 values into the statement's text for the database to parse).
  const { rows } = await runtime.sql.query(`
    WITH inserted AS (
      INSERT INTO "JobOffer" ("objectId", "createdAt", "updatedAt", "event", "guard", "answer", "distanceMiles",
                              "_rperm", "_wperm")
      SELECT offer.id, now(), now(), $1, offer.guard, 'Pending', offer.miles, '{}', '{}'
      FROM unnest($2::text[], $3::text[], $4::float8[]) AS offer(id, guard, miles)
      WHERE NOT EXISTS (SELECT 1 FROM "JobOffer" o WHERE o."event" = $1 AND o."guard" = offer.guard)
      ON CONFLICT DO NOTHING
      RETURNING "guard"),
    users AS (SELECT "guard" AS user_id FROM inserted),
    ${runtime.pushOutbox.queueStatement('users', '$5')}
    SELECT "guard" FROM inserted WHERE (SELECT count(*) FROM woken) >= 0`,
  [eventId, ids, guards.map((guard) => guard.id), miles, JSON.stringify(pushData('newjob'))]);
  return rows.map((row) => row.guard);
}

async function offerCount(eventId) {
  const [row] = await sql.rows('SELECT count(*)::int AS n FROM "JobOffer" WHERE "event" = $1', [eventId]);
  return row.n;
}

Parse.Cloud.define('getClosestGuards', async (request) => {
  await spend('offerRound', requireClient(request).id);
  const client = requireClient(request);
  const p = request.params;
  const id = params.pointerId(p, 'eventid', 'ClientEvent');
  params.geoPoint(p, 'eventLocation');
  params.oneOf(p, 'eventCPR', ['Yes', '']);
  params.integer(p, 'eventJobType', 1, 3);
  params.textList(p, 'eventLang');
  params.oneOf(p, 'eventGender', ['Male', 'Female', 'either'], { optional: true });

  // The stored event decides; the parameters repeat it.
  return runtime.locks.withLock(`event:${id}`, async () => {
    const event = await records.loadOwnEvent(client.id, id);
    if (event.get('status') !== 'Pending') throw forbidden('Only a pending event is offered to guards.');
    if (p.eventJobType !== event.get('guardType')) throw invalid('eventJobType is not the event\'s kind of agent');

    const guards = await matchingGuards(event);
    const fresh = await insertOffers(id, guards, event.get('location'));
    return { offered: fresh.length, total: await offerCount(id) };
  });
});

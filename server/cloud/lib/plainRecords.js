'use strict';
// Records read as the REST API gives them (`json: true`), without building
// Parse objects, for the lists that answer many of them.
const runtime = require('../../lib/runtime');
const { ClientEvent, master, SERVICE_EVENT_FIELDS } = require('./records');
const sql = require('./sql');
const { fieldsOf, restRecord } = require('./parseRows');

// A plain record as a cloud function answers a Parse object: with its
// __type and className.
function asObject(record) {
  return { ...record, __type: 'Object', className: record.className };
}

// An event as the app and the guards see it: without the order's key,
// which only "createEvent" reads, and the card hold's bookkeeping.
function eventObject(record) {
  const shown = asObject({ ...record, className: 'ClientEvent' });
  for (const name of SERVICE_EVENT_FIELDS) delete shown[name];
  return shown;
}

// Events by id (those that exist), as a Map.
async function eventsById(ids) {
  if (!ids.length) return new Map();
  const events = await new Parse.Query(ClientEvent)
    .containedIn('objectId', ids)
    .limit(ids.length)
    .find({ ...master, json: true });
  return new Map(events.map((event) => [event.objectId, eventObject(event)]));
}

// An event still to come or under way: neither cancelled nor completed,
// and not over by the clock.
const COMING = `("status" IS NULL OR "status" NOT IN ('Cancelled', 'Completed', 'CompletedWithRating'))
  AND "eventDate" + make_interval(hours => COALESCE("eventLength", 0)::int) > now()`;

// A Client's events as getEvents answers them, in the order its list
// shows them: the coming ones first, soonest first, then the past and
// cancelled ones, latest first (so that the most recent stay within the
// 1000 listed however many there are); events of one time in the order they
// were booked. Straight from the table through the index on (client,
// eventDate), without Parse's query machinery, which costs most of the time
// of a long list; a record of a kind of field not read here is taken from
// Parse.
async function eventsOfClient(clientId) {
  const [fields, rows] = await Promise.all([
    fieldsOf(runtime.sql, 'ClientEvent'),
    sql.rows(`SELECT * FROM (SELECT *, ${COMING} AS coming FROM "ClientEvent" WHERE "client" = $1) AS listed
              ORDER BY coming DESC,
                       CASE WHEN coming THEN "eventDate" END ASC,
                       "eventDate" DESC, "createdAt" ASC, "objectId" ASC
              LIMIT 1000`, [clientId]),
  ]);
  const records = rows.map(({ coming, ...row }) => restRecord(row, fields));
  const missing = records.map((record, i) => (record ? null : rows[i].objectId)).filter(Boolean);
  if (missing.length) {
    const byId = await eventsById(missing);
    return records.map((record, i) => (record ? eventObject(record) : byId.get(rows[i].objectId)))
      .filter(Boolean);
  }
  return records.map((record) => eventObject(record));
}

module.exports = { asObject, eventsById, eventsOfClient };

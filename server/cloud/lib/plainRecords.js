'use strict';
// Records read as the REST API gives them (`json: true`), without building
// Parse objects, for the lists that answer many of them.
const { ClientEvent, master } = require('./records');

// A plain record as a cloud function answers a Parse object: with its
// __type and className.
function asObject(record) {
  return { ...record, __type: 'Object', className: record.className };
}

// Events by id (those that exist), as a Map.
async function eventsById(ids) {
  if (!ids.length) return new Map();
  const events = await new Parse.Query(ClientEvent)
    .containedIn('objectId', ids)
    .limit(ids.length)
    .find({ ...master, json: true });
  return new Map(events.map((event) => [event.objectId, asObject(event)]));
}

module.exports = { asObject, eventsById };

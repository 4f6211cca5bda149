'use strict';
// Events as the money tests need them: ordered (the hold made at the
// order) and then moved into the past as if their day had come.
const crypto = require('crypto');
const h = require('./helpers');

const orderKey = () => crypto.randomBytes(18).toString('base64url');

// An event that has ended, its hold made at the order: ordered ahead with
// `accepted` guards, then (by moveIntoPast) moved into the past as if its
// day had come.
// Those of `checkedIn` (all accepted unless given) came and checked in.
async function endedEvent(client, { accepted = [], checkedIn = accepted, numGuards = 2, eventLength = 4, moved = true } = {}) {
  const event = await h.createEvent(client, { numGuards, eventLength, orderKey: orderKey() });
  await h.storeAcceptedOffers(event.objectId, accepted);
  for (const guard of checkedIn) {
    const [record] = await h.findMaster('Attendance', { event: h.pointer('ClientEvent', event.objectId), guard: guard.pointer });
    await h.api.request('PUT', `/classes/Attendance/${record.objectId}`, {
      ...h.master, body: { state: 'CheckedOut', checkedInAt: h.date(Date.now() - h.HOUR), checkOutBy: 'automatic' },
    });
  }
  if (moved) await moveIntoPast(event, eventLength);
  return event;
}

async function moveIntoPast(event, eventLength = 4) {
  const start = Date.now() - (eventLength + 1) * h.HOUR;
  await h.api.request('PUT', `/classes/ClientEvent/${event.objectId}`, {
    ...h.master, body: { eventDate: h.date(start), eventSeconds: start / 1000 },
  });
}

module.exports = { endedEvent, moveIntoPast, orderKey };

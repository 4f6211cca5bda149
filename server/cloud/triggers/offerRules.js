'use strict';
// A guard's answer to an offer keeps its attendance record in step: an
// accepted place has one (cloud/lib/attendance.js), a place withdrawn
// before arriving has none.
const { ensureRecords, dropWithdrawn } = require('../lib/attendance');

Parse.Cloud.afterSave('JobOffer', async (request) => {
  const offer = request.object;
  const eventId = offer.get('event')?.id;
  const guardId = offer.get('guard')?.id;
  if (!eventId || !guardId) return;
  if (offer.get('answer') === 'Accepted') await ensureRecords(eventId);
  else if (request.original?.get('answer') === 'Accepted') await dropWithdrawn(eventId, guardId);
});

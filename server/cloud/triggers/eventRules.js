'use strict';
// What a Client may do to its own ClientEvent records directly: cancel a
// pending one while its start is more than 6 hours away. Creating goes
// through "createEvent"; everything else is the service's.
const { forbidden } = require('../lib/failure');
const { leadTimeOk, startMs, MIN_LEAD_HOURS } = require('../lib/booking');
const { giveFilesUrls } = require('../lib/files');

Parse.Cloud.beforeSave('ClientEvent', (request) => {
  giveFilesUrls(request.object);
  if (request.master) return;
  const event = request.object;
  const original = request.original;
  if (!original) throw forbidden('Events are booked through createEvent.');
  if (!request.user || original.get('client')?.id !== request.user.id) {
    throw forbidden('This event belongs to another client.');
  }
  if (event.dirtyKeys().some((key) => key !== 'status')) {
    throw forbidden('Only the status of an event may be changed.');
  }
  const from = original.get('status');
  const to = event.get('status');
  if (from === 'Cancelled' && to === 'Cancelled') return;
  if (from !== 'Pending' || to !== 'Cancelled') throw forbidden('A pending event can only be cancelled.');
  if (!leadTimeOk(startMs(original))) {
    throw forbidden(`An event cannot be cancelled less than ${MIN_LEAD_HOURS} hours before it starts.`);
  }
  event.set('cancelledAt', new Date());
});

Parse.Cloud.beforeDelete('ClientEvent', (request) => {
  if (!request.master) throw forbidden('Events are never deleted; cancel them instead.');
});

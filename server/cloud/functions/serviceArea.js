'use strict';
// What the app asks of a position: "testgeo", whether it lies inside the
// service area; "placeZone", the time zone there, in which the app shows and
// chooses the times of an event at that address.
const { requireUser } = require('../lib/caller');
const params = require('../lib/params');
const { insideServiceArea } = require('../lib/serviceArea');
const { zoneName } = require('../lib/timeZone');

Parse.Cloud.define('testgeo', async (request) => {
  requireUser(request);
  const point = params.geoPoint(request.params, 'eventLocation');
  return (await insideServiceArea(point)) ? 'inside' : 'outside';
});

// The same zone as createEvent stores for an event there (offline data).
Parse.Cloud.define('placeZone', async (request) => {
  requireUser(request);
  const point = params.geoPoint(request.params, 'location');
  return { timeZoneName: zoneName(point.latitude, point.longitude) };
});

'use strict';
// "testgeo": whether a position lies inside the service area.
const { requireUser } = require('../lib/caller');
const params = require('../lib/params');
const { insideServiceArea } = require('../lib/serviceArea');

Parse.Cloud.define('testgeo', async (request) => {
  requireUser(request);
  const point = params.geoPoint(request.params, 'eventLocation');
  return (await insideServiceArea(point)) ? 'inside' : 'outside';
});

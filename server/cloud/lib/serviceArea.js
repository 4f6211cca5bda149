'use strict';
// The service area: the union of the catchment rectangles. Read from the
// catchment class and kept for a short while.
const CACHE_MS = 30 * 1000;
let cached = null;

async function rectangles() {
  if (cached && Date.now() - cached.at < CACHE_MS) return cached.list;
  const records = await new Parse.Query('catchment').limit(1000).find({ useMasterKey: true });
  const list = records.map((r) => ({
    top: r.get('top'), left: r.get('left'), bottom: r.get('bottom'), right: r.get('right'),
  }));
  cached = { at: Date.now(), list };
  return list;
}

function insideRectangle({ latitude, longitude }, r) {
  const north = Math.max(r.top, r.bottom);
  const south = Math.min(r.top, r.bottom);
  const east = Math.max(r.left, r.right);
  const west = Math.min(r.left, r.right);
  return latitude >= south && latitude <= north && longitude >= west && longitude <= east;
}

async function insideServiceArea(point) {
  return (await rectangles()).some((r) => insideRectangle(point, r));
}

function forget() {
  cached = null;
}

module.exports = { insideServiceArea, insideRectangle, forget };

'use strict';
// The time zone of a place, offline: the zone's name from the bundled
// boundary data, its offset from UTC at a given instant from Intl.
const tzlookup = require('tz-lookup');

// Intl's formatters take long to make: one of each kind per zone.
const formatters = { offset: new Map(), day: new Map() };
function formatter(kind, zone, options) {
  let made = formatters[kind].get(zone);
  if (!made) {
    made = new Intl.DateTimeFormat(kind === 'day' ? 'en-CA' : 'en-US', { timeZone: zone, ...options });
    formatters[kind].set(zone, made);
  }
  return made;
}

function zoneName(latitude, longitude) {
  return tzlookup(latitude, longitude);
}

// Seconds east of UTC in zone at date (daylight saving included).
function offsetSeconds(zone, date) {
  const parts = formatter('offset', zone, {
    hourCycle: 'h23', year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', second: '2-digit',
  }).formatToParts(date);
  const get = (type) => Number(parts.find((p) => p.type === type).value);
  const wall = Date.UTC(get('year'), get('month') - 1, get('day'), get('hour'), get('minute'), get('second'));
  const instant = Math.floor(date.getTime() / 1000) * 1000;
  return Math.round((wall - instant) / 1000);
}

function zoneAt(latitude, longitude, date) {
  const name = zoneName(latitude, longitude);
  return { name, offset: offsetSeconds(name, date) };
}

// The calendar day (YYYY-MM-DD) of an instant in a zone; without a zone's
// name, at a fixed offset of seconds east of UTC.
function localDay(ms, zone, offset = 0) {
  if (zone) {
    const parts = formatter('day', zone, { year: 'numeric', month: '2-digit', day: '2-digit' }).formatToParts(new Date(ms));
    const get = (type) => parts.find((p) => p.type === type).value;
    return `${get('year')}-${get('month')}-${get('day')}`;
  }
  return new Date(ms + (Number(offset) || 0) * 1000).toISOString().slice(0, 10);
}

module.exports = { zoneName, offsetSeconds, zoneAt, localDay };

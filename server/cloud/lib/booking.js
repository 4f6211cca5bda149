'use strict';
// Rules and figures of a booking shared by several functions.

const HOUR_MS = 3600 * 1000;
const MIN_LEAD_HOURS = 6;           // booking and client cancelling close this long before the start
const OFFER_RADIUS_MILES = 25;      // guards are offered jobs this close to home

const KINDS = {
  1: { name: 'GUARD', priceParam: 'guardPrice', switchField: 'guard' },
  2: { name: 'EXECUTIVE', priceParam: 'executivePrice', switchField: 'exec' },
  3: { name: 'ARMED', priceParam: 'armedPrice', switchField: 'armed' },
};

// A field of an event: a Parse object or a row of its table.
function field(event, name) {
  return typeof event.get === 'function' ? event.get(name) : event[name];
}

function startMs(event) {
  const date = field(event, 'eventDate');
  return date ? date.getTime() : field(event, 'eventSeconds') * 1000;
}

function endMs(event) {
  return startMs(event) + (field(event, 'eventLength') || 0) * HOUR_MS;
}

function leadTimeOk(start, now = Date.now()) {
  return start - now >= MIN_LEAD_HOURS * HOUR_MS;
}

// The switches of the three kinds (first orvikconfig record; all on without one).
async function kindSwitches() {
  const record = await new Parse.Query('orvikconfig').ascending('createdAt').first({ useMasterKey: true });
  const on = (field) => (record ? record.get(field) !== false : true);
  return { 1: on('guard'), 2: on('exec'), 3: on('armed') };
}

async function priceOf(kind) {
  const config = await Parse.Config.get({ useMasterKey: true });
  const price = config.get(KINDS[kind].priceParam);
  return typeof price === 'number' ? price : null;
}

module.exports = { HOUR_MS, MIN_LEAD_HOURS, OFFER_RADIUS_MILES, KINDS, field, startMs, endMs, leadTimeOk, kindSwitches, priceOf };

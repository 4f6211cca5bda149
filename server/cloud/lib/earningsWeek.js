'use strict';
// The week an earning counts in: Monday to Sunday at the event's place.
const { localDay } = require('./timeZone');

// The Monday (YYYY-MM-DD) of the week holding the instant `ms` in `zone`.
function weekStartOf(ms, zone) {
  const day = new Date(`${localDay(ms, zone || 'UTC')}T00:00:00Z`);
  const sinceMonday = (day.getUTCDay() + 6) % 7;
  return new Date(day.getTime() - sinceMonday * 24 * 3600 * 1000).toISOString().slice(0, 10);
}

// The sum (cents) of the earnings whose event starts in the week of `now`,
// each week taken in its own event's zone. earnings: { startMs, zone, amount }.
function weekTotal(earnings, now) {
  return earnings.filter((e) => weekStartOf(e.startMs, e.zone) === weekStartOf(now, e.zone))
    .reduce((sum, e) => sum + e.amount, 0);
}

module.exports = { weekStartOf, weekTotal };

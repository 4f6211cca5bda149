'use strict';
// The one cancellation rule, with its wording (lib/policies/cancellation.json,
// which the app's policy page is drawn from too): free more than 24 hours
// ahead; from 24 to 6 hours ahead a fee of one hour of each booked agent at
// the booked rate; closer in an event cannot be cancelled (the 6-hour rule
// of booking::MIN_LEAD_HOURS). Amounts are in cents.
const policy = require('../../lib/policies/cancellation.json');
const booking = require('./booking');

if (policy.closedHoursBefore !== booking.MIN_LEAD_HOURS) {
  throw new Error('the cancellation policy and the booking lead time disagree');
}

// What cancelling `event` at `now` costs.
function cancellationFeeCents(event, now = Date.now()) {
  const ahead = booking.startMs(event) - now;
  if (ahead > policy.freeHoursBefore * booking.HOUR_MS) return 0;
  return Math.round(booking.field(event, 'numGuards') * policy.feeHoursPerAgent * booking.field(event, 'baseCost') * 100);
}

module.exports = { policy, cancellationFeeCents };

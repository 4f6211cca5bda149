'use strict';
// The money the app shows: "getReceipts", the Client's charges and refunds
// newest first. Each answers the caller's own only.
const records = require('../lib/records');
const { requireClient } = require('../lib/caller');
const { dollars } = require('../lib/charging');

const SHOWN_STATES = ['charged', 'settling'];

function dayText(date, zone) {
  return new Intl.DateTimeFormat('en-US', { timeZone: zone || 'UTC', month: 'short', day: 'numeric', year: 'numeric' }).format(date);
}

function eventText(event) {
  const zone = event.get('timeZoneName') || 'UTC';
  const when = new Intl.DateTimeFormat('en-US', {
    timeZone: zone, month: 'short', day: 'numeric', hour: 'numeric', minute: '2-digit',
  }).format(event.get('eventDate'));
  const street = [event.get('streetDetail'), event.get('street')].filter(Boolean).join(' ');
  return [`Event of ${when}`, street || event.get('city')].filter(Boolean).join(', ');
}

// An event's receipts: its charge (or the charge still being taken) and its refunds.
function receiptsOf(event) {
  const zone = event.get('timeZoneName') || 'UTC';
  const common = { eventId: event.id, event: eventText(event), last4: event.get('chargedLast4') || '' };
  const receipt = (kind, state, amount, at) => ({
    ...common, kind, state, amount, amountText: dollars(amount), date: at.toISOString(), dateText: dayText(at, zone),
  });
  if (event.get('paymentState') === 'settling') {
    return event.get('chargeDue') > 0 ? [receipt('charge', 'Pending', event.get('chargeDue'), event.get('updatedAt'))] : [];
  }
  const charged = event.get('chargedAt') || event.get('completedAt') || event.get('updatedAt');
  return [
    receipt('charge', 'Charged', event.get('chargedAmount') || 0, charged),
    ...(event.get('refunds') || []).map((refund) => receipt('refund', 'Refunded', refund.amount, new Date(refund.at))),
  ];
}

Parse.Cloud.define('getReceipts', async (request) => {
  const client = requireClient(request);
  const events = await new Parse.Query(records.ClientEvent)
    .equalTo('client', records.userRef(client.id)).containedIn('paymentState', SHOWN_STATES)
    .descending('updatedAt').limit(200).find(records.master);
  return events.flatMap(receiptsOf).sort((a, b) => b.date.localeCompare(a.date));
});

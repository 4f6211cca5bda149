'use strict';
// The money the app shows: "getReceipts", the Client's charges and refunds
// newest first; "getEarnings", the Guard's completed jobs with their pay
// and state and the total of the week; "payoutSetup", the link to the card
// processor's page where a Guard sets up the account it is paid into. Each
// answers the caller's own only.
const runtime = require('../../lib/runtime');
const params = require('../lib/params');
const records = require('../lib/records');
const { requireClient, requireGuard } = require('../lib/caller');
const { forbidden } = require('../lib/failure');
const { dollars } = require('../lib/charging');
const { earningsOf, setupLink } = require('../lib/payouts');
const { weekStartOf, weekTotal } = require('../lib/earningsWeek');
const { spend } = require('../lib/limits');

// Cents as the job details write a pay: "$90", "$112.5", "$56.25".
function payText(cents) {
  return `$${String(Number((cents / 100).toFixed(2)))}`;
}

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

Parse.Cloud.define('getEarnings', async (request) => {
  // The operator may look at a Guard's earnings at a given time (`now`, ms).
  let guardId;
  let now = Date.now();
  if (request.master) {
    guardId = params.text(request.params, 'guardId', { nonEmpty: true, maxLength: 30 });
    if (request.params.now !== undefined) now = params.number(request.params, 'now', { min: 0 });
  } else {
    guardId = requireGuard(request).id;
    if (request.params.guardId !== undefined && request.params.guardId !== guardId) throw forbidden('Only your own earnings are shown.');
  }
  const { earnings, account } = await earningsOf(guardId);
  const jobs = earnings.map((earning) => {
    const zone = earning.get('timeZoneName') || 'UTC';
    return {
      eventId: earning.get('event').id, date: earning.get('eventDate').toISOString(), dateText: dayText(earning.get('eventDate'), zone),
      hours: earning.get('hours'), pay: earning.get('amount'), payText: payText(earning.get('amount')),
      state: earning.get('state') === 'paid' ? 'paid' : 'pending',
    };
  });
  const zone = earnings[0]?.get('timeZoneName') || 'UTC';
  const total = weekTotal(earnings.map((e) => ({
    startMs: e.get('eventDate').getTime(), zone: e.get('timeZoneName'), amount: e.get('amount'),
  })), now);
  const weekStart = weekStartOf(now, zone);
  return {
    jobs, weekTotal: total, weekTotalText: payText(total), weekStart,
    weekStartText: dayText(new Date(`${weekStart}T12:00:00Z`), 'UTC'), account,
  };
});

Parse.Cloud.define('payoutSetup', async (request) => {
  const guard = requireGuard(request);
  // Each call makes a link at the processor.
  await spend('payoutSetup', guard.id);
  runtime.log(`payout set-up opened by guard ${guard.id}`);
  return setupLink(guard);
});

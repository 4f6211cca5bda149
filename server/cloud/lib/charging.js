'use strict';
// Settling an event's hold on the Client's card: after the event the hours
// of the agents who worked it are captured (the accepted agents, or where
// attendance was taken those who checked in) and the rest released; a
// cancellation captures its fee (lib/cancellationRule.js) or releases it
// all. A settlement that fails stays "settling" with its amount due, is
// tried again by the background round and reported to the operator. Each
// event is settled once: under its lock, from its stored state, with one
// idempotency key, whichever process and however many calls at once.
// A hold that expired before the capture (the processor keeps one 7 days)
// is held again on the Client's card and captured; a decline of that is a
// failed settlement like any other, tried again and reported.
const runtime = require('../../lib/runtime');
const { CardError } = require('../../lib/cards');
const records = require('./records');
const mails = require('./mails');
const sql = require('./sql');
const { cancellationFeeCents } = require('./cancellationRule');
const payouts = require('./payouts');
const { invalid, failed } = require('./failure');

const SETTLEABLE = ['authorised', 'settling'];

// How many agents the Client pays for at a completed event.
async function agentsWorked(event) {
  const [{ n: accepted }] = await sql.rows(
    'SELECT count(*)::int AS n FROM "JobOffer" WHERE "event" = $1 AND "answer" = $2', [event.id, 'Accepted']);
  const [{ taken, arrived }] = await sql.rows(
    'SELECT count(*)::int AS taken, count(*) FILTER (WHERE "checkedInAt" IS NOT NULL)::int AS arrived FROM "Attendance" WHERE "event" = $1',
    [event.id]);
  return Math.min(taken > 0 ? arrived : accepted, event.get('numGuards'));
}

// The amount due for a completed event, in cents.
async function completedAmountCents(event) {
  return Math.round((await agentsWorked(event)) * event.get('eventLength') * event.get('baseCost') * 100);
}

// Settles one event (a Parse object, loaded under its lock) for `due` cents,
// at most what is held. Answers the new state; a failure leaves "settling".
async function settle(event, due) {
  const amount = Math.min(due, event.get('authorisedAmount') || 0);
  try {
    if (amount > 0) {
      const captured = await captureHold(event, amount);
      event.set({
        paymentState: 'charged', chargedAmount: amount, chargeDue: 0, paymentError: '', chargedAt: new Date(),
        chargedLast4: await chargedLast4(event, captured),
      });
    } else {
      await releaseHold(event);
      event.set({ paymentState: 'released', chargedAmount: 0, chargeDue: 0, paymentError: '' });
    }
    event.unset('settleFailures');
    await payouts.recordEarnings(event).catch((error) => runtime.log(`recording the earnings of event ${event.id} failed: ${error.message}`));
    if (amount > 0) await mailReceipt(event, { kind: 'charge', amountCents: amount });
  } catch (error) {
    const failures = (event.get('settleFailures') || 0) + 1;
    event.set({ paymentState: 'settling', chargeDue: amount, paymentError: String(error.message).slice(0, 500), settleFailures: failures });
    runtime.log(`settling the card of event ${event.id} failed (attempt ${failures}): ${error.message}`);
    if (failures === 1) await reportToOperator(event, amount, error).catch(() => {});
  }
  await event.save(null, records.master);
  return event.get('paymentState');
}

// The key of a settlement of the event's current hold.
function settleKey(event) {
  return event.get('reauthorised') ? `event:${event.id}:settle:${event.get('paymentIntent')}` : `event:${event.id}:settle`;
}

// Whether the processor let the hold expire (it cancels it "automatically").
async function holdExpired(intentId) {
  const intent = await runtime.cards.retrieveIntent(intentId);
  return intent.status === 'canceled' && intent.cancellation_reason === 'automatic';
}

// Captures `amount` of the event's hold; an expired hold is held again on
// the Client's card first. Answers the captured payment intent.
async function captureHold(event, amount) {
  try {
    return await runtime.cards.capture(event.get('paymentIntent'), amount, settleKey(event));
  } catch (error) {
    if (!(error instanceof CardError) || error.code !== 'payment_intent_unexpected_state'
      || event.get('reauthorised') || !(await holdExpired(event.get('paymentIntent')))) throw error;
  }
  const client = await records.loadUser(event.get('client').id);
  const card = client.get('stripecard');
  // A declined card is tried again once it has been changed.
  const intent = await runtime.cards.authorise({
    customerId: client.get('stripecustomer'), cardId: card && card !== 'none' ? card : undefined, amount,
    idempotencyKey: `event:${event.id}:${card}:reauthorise`, metadata: { client: client.id, event: event.id },
    description: 'Security agents',
  });
  if (intent.status !== 'requires_capture') throw new CardError('card_declined', 'Your card was declined.', true);
  runtime.log(`the hold of event ${event.id} had expired; held again`);
  event.set({ paymentIntent: intent.id, authorisedAmount: amount, reauthorised: true });
  return runtime.cards.capture(intent.id, amount, settleKey(event));
}

// Releases the event's hold; one the processor already let expire is released.
async function releaseHold(event) {
  try {
    await runtime.cards.release(event.get('paymentIntent'), settleKey(event));
  } catch (error) {
    if (!(error instanceof CardError) || !(await holdExpired(event.get('paymentIntent')))) throw error;
  }
}

// The last four digits of the card charged, for the receipts; the card on
// file when the processor does not say.
async function chargedLast4(event, intent) {
  try {
    const charge = await runtime.cards.retrieveCharge(intent.latest_charge);
    const last4 = charge.payment_method_details?.card?.last4;
    if (last4) return String(last4);
  } catch (error) {
    runtime.log(`the charge of event ${event.id} could not be read: ${error.message}`);
  }
  return String((await records.loadUser(event.get('client').id)).get('last4') || '');
}

// The Client's receipt; a mail that fails leaves the money as it is.
async function mailReceipt(event, what) {
  try {
    const client = await records.loadUser(event.get('client').id);
    await mails.receipt(client.get('email') || client.get('username'), event, what);
  } catch (error) {
    runtime.log(`the receipt of event ${event.id} was not sent: ${error.message}`);
  }
}

function reportToOperator(event, amount, error) {
  const to = runtime.settings?.SUPPORT_EMAIL;
  if (!to) return null;
  return mails.chargeFailed(to, event, amount, error instanceof CardError ? error.message : `${error.type || error.name}: ${error.message}`);
}

// Charges every completed event still holding its amount (or only `ids`),
// and tries again the settlements that failed. Answers the ids settled.
async function chargeCompletedEvents({ ids } = {}) {
  const query = new Parse.Query(records.ClientEvent)
    .containedIn('paymentState', SETTLEABLE)
    .containedIn('status', ['Completed', 'Cancelled'])
    .ascending('eventDate').limit(500);
  if (ids) query.containedIn('objectId', ids);
  const due = await query.find(records.master);
  const settled = [];
  for (const { id } of due) {
    try {
      const state = await runtime.locks.withLock(`event:${id}`, async () => {
        const event = await records.loadEvent(id);
        if (!SETTLEABLE.includes(event.get('paymentState'))) return null;
        if (event.get('paymentState') === 'settling') return settle(event, event.get('chargeDue') || 0);
        // Cancelled with its hold still on (its "clientcancel" never came):
        // the rule at the time it was cancelled.
        if (event.get('status') === 'Cancelled') {
          return settleCancellation(event, (event.get('cancelledAt') || new Date()).getTime()).then(() => event.get('paymentState'));
        }
        return settle(event, await completedAmountCents(event));
      });
      if (state === 'charged' || state === 'released') settled.push(id);
    } catch (error) {
      runtime.log(`charging event ${id} failed: ${error.message}`);
    }
  }
  return settled;
}

// At a cancellation (under the event's lock, the event loaded): the fee of
// the rule is captured, or the hold released; an event not yet held costs
// nothing (it was more than 6 days away). Answers the fee in cents.
async function settleCancellation(event, now = Date.now()) {
  if (event.get('paymentState') === 'awaiting' || event.get('paymentState') === 'declined') {
    event.set({ paymentState: 'released', chargeDue: 0 });
    await event.save(null, records.master);
    return 0;
  }
  if (event.get('paymentState') !== 'authorised') return 0;
  const fee = cancellationFeeCents(event, now);
  event.set('cancellationFee', fee);
  await settle(event, fee);
  return fee;
}

// The administrator's refund of a charged event: `amount` cents (all that
// is left when not given), with a reason. A refund larger than what is left
// of the charge is refused.
async function refundEvent(id, { amount, reason }) {
  if (!reason || !String(reason).trim()) throw invalid('A refund needs a reason.');
  return runtime.locks.withLock(`event:${id}`, async () => {
    const event = await records.loadEvent(id);
    if (event.get('paymentState') !== 'charged') throw invalid('This event has no charge to refund.');
    const left = (event.get('chargedAmount') || 0) - (event.get('refundedAmount') || 0);
    const wanted = amount === undefined ? left : amount;
    if (!Number.isInteger(wanted) || wanted <= 0) throw invalid('A refund must be a positive amount.');
    if (wanted > left) {
      throw invalid(`A refund of ${dollars(wanted)} is larger than what is left of the charge (${dollars(left)}).`);
    }
    const refunds = event.get('refunds') || [];
    let refund;
    try {
      refund = await runtime.cards.refund(event.get('paymentIntent'), wanted, `event:${id}:refund:${refunds.length + 1}`,
        { event: id, reason: String(reason).slice(0, 200) });
    } catch (error) {
      throw failed(`The card processor refused the refund: ${error.message}`);
    }
    refunds.push({ id: refund.id, amount: wanted, reason: String(reason).slice(0, 500), at: new Date().toISOString() });
    event.set({ refunds, refundedAmount: (event.get('refundedAmount') || 0) + wanted });
    await event.save(null, records.master);
    await mailReceipt(event, { kind: 'refund', amountCents: wanted, reason: String(reason).slice(0, 200) });
    return { event: id, refund: refund.id, amount: wanted, refunded: event.get('refundedAmount'), charged: event.get('chargedAmount') };
  });
}

function dollars(cents) {
  return `$${(cents / 100).toFixed(2)}`;
}

module.exports = {
  agentsWorked, completedAmountCents, settle, chargeCompletedEvents, settleCancellation, refundEvent, dollars,
};

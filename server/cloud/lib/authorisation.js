'use strict';
// Holding an order's amount on the Client's card: agents × hours × rate,
// with manual capture (charged after the event, lib/charging.js). An order
// starting within 6 days is authorised as it is placed (a hold lasts about
// 7 days, which then covers the event); a later one is authorised by the
// background round 6 days before its start. A decline then tells the Client
// and leaves 24 hours to fix the card before the event is cancelled.
//
// An event's money fields (written with the master key only):
//   paymentState: "awaiting" (not yet held), "authorised", "declined",
//                 "settling" (a capture or release to retry), "charged",
//                 "released";
//   paymentIntent, authorisedAmount, chargedAmount, refundedAmount (cents),
//   chargeDue (cents, while settling), paymentError, declinedAt, declinedCard.
const crypto = require('crypto');
const runtime = require('../../lib/runtime');
const { CardError } = require('../../lib/cards');
const booking = require('./booking');
const records = require('./records');
const mails = require('./mails');
const { notifyUsers } = require('./notifications');
const { failed } = require('./failure');

const DAY_MS = 24 * booking.HOUR_MS;
const AUTHORISE_AHEAD_MS = 6 * DAY_MS;
const FIX_CARD_MS = DAY_MS;
const PROCESSOR_DOWN = 'Your card could not be checked just now, so the order was not placed. Please try again in a moment.';
const CARD_UNUSABLE = 'Your card on file could not be used. Please add it again under PAYMENT.';

// The order's total in cents.
function orderAmountCents(event) {
  const f = (name) => booking.field(event, name);
  return Math.round(f('numGuards') * f('eventLength') * f('baseCost') * 100);
}

function cardOf(user) {
  const card = user.get('stripecard');
  return card && card !== 'none' ? card : null;
}

// The money fields of a new order of `client` (a _User record) for `fields`,
// its card held when the start is near: a decline or a processor out of
// reach refuses the order (a Parse error with the words for the Client).
// The hold's key comes from the order's key and the card, so a RETRY of
// one attempt holds once.
async function authoriseOrder(client, fields, orderKey, now = Date.now()) {
  if (booking.startMs(fields) - now > AUTHORISE_AHEAD_MS) return { paymentState: 'awaiting', authorisedAmount: 0 };
  const card = cardOf(client);
  const key = `order:${client.id}:${orderKey || crypto.randomUUID()}:${card}:authorise`;
  const amount = orderAmountCents(fields);
  const intent = await hold(client, card, amount, key, { client: client.id, order: orderKey || '' });
  return { paymentState: 'authorised', paymentIntent: intent.id, authorisedAmount: amount };
}

// The processor's hold, or a Parse error for the Client: a decline in the
// processor's words; a request it refused (a card or customer it no longer
// knows, say) or a processor out of reach (`processorDown`) in ours.
async function hold(client, card, amount, idempotencyKey, metadata) {
  try {
    const intent = await runtime.cards.authorise({
      customerId: client.get('stripecustomer'), cardId: card, amount, idempotencyKey, metadata, description: 'Security agents',
    });
    if (intent.status !== 'requires_capture') throw new CardError('card_declined', 'Your card was declined.', true);
    return intent;
  } catch (error) {
    if (error instanceof CardError) {
      if (!error.declined) runtime.log(`card authorisation refused: ${error.code}: ${error.message}`);
      throw failed(error.declined ? error.message : CARD_UNUSABLE);
    }
    runtime.log(`card authorisation failed: ${error.type || error.name}: ${error.message}`);
    throw Object.assign(failed(PROCESSOR_DOWN), { processorDown: true });
  }
}

// A hold made for an order that was not stored after all is released.
async function releaseUnused(intentId) {
  try {
    await runtime.cards.release(intentId, `intent:${intentId}:release-unused`);
  } catch (error) {
    runtime.log(`releasing an unused hold failed: ${error.message}`);
  }
}

// The background round: holds the amount of every event now within 6 days
// (or only of `clientId`'s, after it changed its card), and cancels an event
// whose card stayed declined for 24 hours. Answers what it did.
async function authoriseDueEvents({ now = Date.now(), clientId } = {}) {
  const query = new Parse.Query(records.ClientEvent)
    .equalTo('status', 'Pending')
    .containedIn('paymentState', ['awaiting', 'declined'])
    .lessThanOrEqualTo('eventDate', new Date(now + AUTHORISE_AHEAD_MS))
    .ascending('eventDate').limit(500);
  if (clientId) query.equalTo('client', records.userRef(clientId));
  const due = await query.find(records.master);
  const done = { authorised: 0, declined: 0, cancelled: 0 };
  for (const { id } of due) {
    try {
      const outcome = await runtime.locks.withLock(`event:${id}`, () => authoriseOne(id, now));
      if (outcome) done[outcome] += 1;
    } catch (error) {
      runtime.log(`authorising event ${id} failed: ${error.message}`);
    }
  }
  return done;
}

async function authoriseOne(id, now) {
  const event = await records.loadEvent(id);
  const state = event.get('paymentState');
  if (event.get('status') !== 'Pending' || !['awaiting', 'declined'].includes(state)) return null;
  const client = await records.loadUser(event.get('client').id);
  const card = cardOf(client);
  if (state === 'declined' && event.get('declinedAt').getTime() + FIX_CARD_MS <= now) {
    await cancelUnpaid(event, client);
    return 'cancelled';
  }
  // A declined card is tried again only once it has been changed.
  if (state === 'declined' && card === event.get('declinedCard')) return null;
  const amount = orderAmountCents(event);
  try {
    const intent = await hold(client, card, amount, `event:${id}:${card}:authorise`, { client: client.id, event: id });
    event.set({ paymentState: 'authorised', paymentIntent: intent.id, authorisedAmount: amount, paymentError: '' });
    await event.save(null, records.master);
    return 'authorised';
  } catch (error) {
    if (error.processorDown) throw error;   // tried again next round
    const first = state !== 'declined';
    event.set({ paymentState: 'declined', paymentError: error.message, declinedCard: card || '' });
    if (first) event.set('declinedAt', new Date(now));
    await event.save(null, records.master);
    if (first) {
      await notifyUsers([client.id], 'carddeclined');
      await mails.cardDeclined(client.get('email') || client.get('username'), event, error.message);
    }
    return 'declined';
  }
}

async function cancelUnpaid(event, client) {
  event.set({ status: 'Cancelled', cancelledAt: new Date(), cancelNoticeSent: true, paymentState: 'released' });
  await event.save(null, records.master);
  await notifyUsers(await records.acceptedGuardIds(event.id), 'cancelledjob');
  await mails.unpaidCancellation(client.get('email') || client.get('username'), event);
}

module.exports = {
  AUTHORISE_AHEAD_MS, FIX_CARD_MS, PROCESSOR_DOWN, orderAmountCents, authoriseOrder, releaseUnused, authoriseDueEvents,
};

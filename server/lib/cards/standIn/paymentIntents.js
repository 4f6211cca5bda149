'use strict';
// Payment intents on a customer's card. With capture_method "manual" a
// confirmation authorises the amount (status "requires_capture"); a capture
// takes the amount given (at most the authorised one) and releases the rest;
// a cancel releases it all. Each confirmed intent has one charge
// ("ch_..."), which refunds draw on. A hold not captured within 7 days
// expires as the processor's do: the intent is then canceled ("automatic")
// and its amount released; this is seen by the next request that reads it,
// by the stand-in's clock (Transaction.clockNow).
const { cardError, invalidRequest, missing } = require('./errors');
const { amountParam, currencyParam } = require('./amounts');
const { cardOf, metadataOf } = require('./customers');
const { declineAt } = require('./testCards');
const { newId, now } = require('./store');

const CAPTURE_METHODS = ['automatic', 'automatic_async', 'manual'];
const CANCELABLE = ['requires_payment_method', 'requires_capture', 'requires_confirmation', 'requires_action', 'processing'];
const CANCELLATION_REASONS = ['duplicate', 'fraudulent', 'requested_by_customer', 'abandoned'];
const HOLD_SECONDS = 7 * 24 * 3600;

function isTrue(value) {
  return value === true || value === 'true';
}

async function intentFor(tx, id) {
  const intent = await tx.get(id, { type: 'payment_intent', forUpdate: true });
  if (!intent) throw missing('payment_intent', id, 'intent');
  return expireHold(tx, intent);
}

// An uncaptured hold older than 7 days is released and its intent canceled.
async function expireHold(tx, intent) {
  if (intent.status !== 'requires_capture' || (await tx.clockNow()) < (intent._heldAt ?? intent.created) + HOLD_SECONDS) {
    return intent;
  }
  const charge = await tx.get(intent.latest_charge, { type: 'charge', forUpdate: true });
  if (charge) await tx.put({ ...charge, amount_refunded: charge.amount, refunded: true });
  Object.assign(intent, {
    status: 'canceled', amount_capturable: 0, canceled_at: await tx.clockNow(), cancellation_reason: 'automatic',
  });
  return tx.put(intent);
}

async function createPaymentIntent(tx, params) {
  const captureMethod = params.capture_method ?? 'automatic';
  if (!CAPTURE_METHODS.includes(captureMethod)) {
    throw invalidRequest(`Invalid capture_method: must be one of ${CAPTURE_METHODS.join(', ')}`, { param: 'capture_method' });
  }
  const intent = {
    id: newId('pi'),
    object: 'payment_intent',
    amount: amountParam(params.amount, 'amount', { min: 50 }),
    amount_capturable: 0,
    amount_received: 0,
    currency: currencyParam(params.currency),
    capture_method: captureMethod,
    confirmation_method: 'automatic',
    customer: params.customer ? String(params.customer) : null,
    payment_method: params.payment_method ? String(params.payment_method) : null,
    description: params.description ? String(params.description) : null,
    metadata: metadataOf(params.metadata),
    transfer_group: params.transfer_group ? String(params.transfer_group) : null,
    status: params.payment_method ? 'requires_confirmation' : 'requires_payment_method',
    latest_charge: null,
    last_payment_error: null,
    canceled_at: null,
    cancellation_reason: null,
    created: now(),
    livemode: false,
  };
  if (intent.customer && !(await tx.get(intent.customer, { type: 'customer' }))) throw missing('customer', intent.customer, 'customer');
  intent.client_secret = `${intent.id}_secret_${newId('s').slice(2)}`;
  await tx.put(intent);
  return isTrue(params.confirm) ? confirm(tx, intent, {}) : intent;
}

async function confirmPaymentIntent(tx, id, params) {
  return confirm(tx, await intentFor(tx, id), params);
}

async function confirm(tx, intent, params) {
  if (params.payment_method) intent.payment_method = String(params.payment_method);
  if (!['requires_payment_method', 'requires_confirmation'].includes(intent.status)) {
    throw invalidRequest(`You cannot confirm this PaymentIntent because it has a status of ${intent.status}.`,
      { code: 'payment_intent_unexpected_state' });
  }
  if (!intent.customer) {
    throw invalidRequest("You cannot confirm this PaymentIntent because it's missing a payment method.",
      { code: 'payment_intent_unexpected_state', param: 'payment_method' });
  }
  // No payment method: the customer's default card, as for a card source.
  const card = await cardOf(tx, intent.customer, intent.payment_method);
  intent.payment_method = card.id;
  const decline = declineAt(card._behaviour, 'charge');
  if (decline) {
    const error = { code: decline.code, decline_code: decline.declineCode, message: decline.message, type: 'card_error' };
    Object.assign(intent, { status: 'requires_payment_method', last_payment_error: error });
    await tx.put(intent);
    throw cardError(decline.code, decline.message, { declineCode: decline.declineCode, extra: { payment_intent: intent } });
  }
  const manual = intent.capture_method === 'manual';
  const charge = await tx.put({
    id: newId('ch'),
    object: 'charge',
    amount: intent.amount,
    amount_captured: manual ? 0 : intent.amount,
    amount_refunded: 0,
    captured: !manual,
    refunded: false,
    paid: true,
    status: 'succeeded',
    currency: intent.currency,
    customer: intent.customer,
    payment_intent: intent.id,
    payment_method: card.id,
    payment_method_details: {
      type: 'card', card: { brand: card.brand ?? null, last4: card.last4 ?? null, exp_month: card.exp_month ?? null, exp_year: card.exp_year ?? null },
    },
    created: now(),
    livemode: false,
  });
  Object.assign(intent, {
    status: manual ? 'requires_capture' : 'succeeded',
    amount_capturable: manual ? intent.amount : 0,
    amount_received: manual ? 0 : intent.amount,
    latest_charge: charge.id,
    last_payment_error: null,
    _heldAt: await tx.clockNow(),
  });
  return tx.put(intent);
}

async function capturePaymentIntent(tx, id, params) {
  const intent = await intentFor(tx, id);
  if (intent.status !== 'requires_capture') {
    throw invalidRequest(`This PaymentIntent could not be captured because it has a status of ${intent.status}. `
      + 'Only a PaymentIntent with one of the following statuses may be captured: requires_capture.',
    { code: 'payment_intent_unexpected_state' });
  }
  const amount = amountParam(params.amount_to_capture, 'amount_to_capture', { optional: true, min: 0 }) ?? intent.amount_capturable;
  if (amount > intent.amount_capturable) {
    throw invalidRequest('The amount_to_capture must be less than or equal to the amount_capturable '
      + `(${intent.amount_capturable}).`, { param: 'amount_to_capture', code: 'amount_too_large' });
  }
  const charge = await tx.get(intent.latest_charge, { type: 'charge', forUpdate: true });
  // What is not captured is released, which the charge shows as refunded.
  await tx.put({
    ...charge, captured: true, amount_captured: amount, amount_refunded: charge.amount - amount, refunded: amount === 0,
  });
  Object.assign(intent, { status: 'succeeded', amount_received: amount, amount_capturable: 0 });
  return tx.put(intent);
}

async function cancelPaymentIntent(tx, id, params) {
  const intent = await intentFor(tx, id);
  if (!CANCELABLE.includes(intent.status)) {
    throw invalidRequest(`You cannot cancel this PaymentIntent because it has a status of ${intent.status}. `
      + `Only a PaymentIntent with one of the following statuses may be canceled: ${CANCELABLE.join(', ')}.`,
    { code: 'payment_intent_unexpected_state' });
  }
  const reason = params.cancellation_reason ?? null;
  if (reason !== null && !CANCELLATION_REASONS.includes(reason)) {
    throw invalidRequest(`Invalid cancellation_reason: must be one of ${CANCELLATION_REASONS.join(', ')}`, { param: 'cancellation_reason' });
  }
  if (intent.latest_charge) {
    const charge = await tx.get(intent.latest_charge, { type: 'charge', forUpdate: true });
    await tx.put({ ...charge, amount_refunded: charge.amount, refunded: true });
  }
  Object.assign(intent, { status: 'canceled', amount_capturable: 0, canceled_at: now(), cancellation_reason: reason });
  return tx.put(intent);
}

async function retrievePaymentIntent(tx, id) {
  return intentFor(tx, id);
}

async function retrieveCharge(tx, id) {
  const charge = await tx.get(id, { type: 'charge' });
  if (!charge) throw missing('charge', id);
  return charge;
}

module.exports = {
  createPaymentIntent, confirmPaymentIntent, capturePaymentIntent, cancelPaymentIntent, retrievePaymentIntent, retrieveCharge,
};

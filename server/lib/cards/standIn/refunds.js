'use strict';
// Refunds of a captured charge, named by its payment intent or itself: at
// most what is left of it (what was captured less what was refunded).
const { invalidRequest, missing } = require('./errors');
const { amountParam, dollars } = require('./amounts');
const { metadataOf } = require('./customers');
const { newId, now } = require('./store');

const REASONS = ['duplicate', 'fraudulent', 'requested_by_customer'];

async function chargeToRefund(tx, params) {
  if (params.charge) {
    const charge = await tx.get(String(params.charge), { type: 'charge', forUpdate: true });
    if (!charge) throw missing('charge', params.charge, 'charge');
    return charge;
  }
  if (!params.payment_intent) throw invalidRequest('One of the following params should be provided for this request: payment_intent or charge.');
  const intent = await tx.get(String(params.payment_intent), { type: 'payment_intent' });
  if (!intent) throw missing('payment_intent', params.payment_intent, 'payment_intent');
  if (!intent.latest_charge) {
    throw invalidRequest(`This PaymentIntent (${intent.id}) does not have a successful charge to refund.`, { param: 'payment_intent' });
  }
  return tx.get(intent.latest_charge, { type: 'charge', forUpdate: true });
}

async function createRefund(tx, params) {
  const charge = await chargeToRefund(tx, params);
  if (!charge.captured) {
    throw invalidRequest(`Charge ${charge.id} has not been captured; cancel its PaymentIntent to release it instead.`,
      { code: 'charge_not_captured' });
  }
  const left = charge.amount - charge.amount_refunded;
  if (left === 0) throw invalidRequest(`Charge ${charge.id} has already been refunded.`, { code: 'charge_already_refunded' });
  const amount = amountParam(params.amount, 'amount', { optional: true }) ?? left;
  if (amount > left) {
    throw invalidRequest(`Refund amount (${dollars(amount)}) is greater than unrefunded amount on charge (${dollars(left)})`,
      { param: 'amount', code: 'amount_too_large' });
  }
  const reason = params.reason ?? null;
  if (reason !== null && !REASONS.includes(reason)) {
    throw invalidRequest(`Invalid reason: must be one of ${REASONS.join(', ')}`, { param: 'reason' });
  }
  await tx.put({ ...charge, amount_refunded: charge.amount_refunded + amount, refunded: charge.amount_refunded + amount === charge.amount });
  return tx.put({
    id: newId('re'),
    object: 'refund',
    amount,
    charge: charge.id,
    payment_intent: charge.payment_intent,
    currency: charge.currency,
    reason,
    metadata: metadataOf(params.metadata),
    status: 'succeeded',
    created: now(),
  });
}

async function retrieveRefund(tx, id) {
  const refund = await tx.get(id, { type: 'refund' });
  if (!refund) throw missing('refund', id);
  return refund;
}

module.exports = { createRefund, retrieveRefund };

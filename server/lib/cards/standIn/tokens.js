'use strict';
// Tokens: a card's number, expiry and security code, sent by the device
// with the publishable key, become a single-use token ("tok_...") holding
// only the card's brand, last four digits, expiry, holder and postal code.
const { checkCard, CardError } = require('../cardRules');
const { cardError, invalidRequest } = require('./errors');
const { behaviourOf } = require('./testCards');
const { newId, now } = require('./store');

const PARAM_OF_CODE = {
  incorrect_number: 'number', invalid_expiry_month: 'exp_month', invalid_expiry_year: 'exp_year',
  expired_card: 'exp_year', invalid_cvc: 'cvc',
};

async function createToken(tx, params) {
  const card = params.card;
  if (!card || typeof card !== 'object') throw invalidRequest('Missing required param: card.', { param: 'card' });
  let checked;
  try {
    checked = checkCard({ number: card.number, expMonth: card.exp_month, expYear: card.exp_year, cvc: card.cvc });
  } catch (error) {
    if (!(error instanceof CardError)) throw error;
    throw cardError(error.code, error.message, { param: PARAM_OF_CODE[error.code] });
  }
  const token = {
    id: newId('tok'),
    object: 'token',
    type: 'card',
    created: now(),
    livemode: false,
    used: false,
    client_ip: null,
    card: {
      id: newId('card'),
      object: 'card',
      brand: checked.brand,
      last4: checked.digits.slice(-4),
      exp_month: checked.month,
      exp_year: checked.year,
      name: card.name ? String(card.name) : null,
      address_zip: card.address_zip ? String(card.address_zip) : null,
      country: 'US',
      funding: 'credit',
      cvc_check: 'unchecked',
      _behaviour: behaviourOf(checked.digits),
    },
  };
  return tx.put(token);
}

async function retrieveToken(tx, id) {
  const token = await tx.get(id, { type: 'token' });
  if (!token) throw invalidRequest(`No such token: '${id}'`, { code: 'resource_missing', param: 'token' });
  return token;
}

module.exports = { createToken, retrieveToken };

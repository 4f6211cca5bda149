'use strict';
// Amounts and currencies as the processor takes them: whole numbers of the
// currency's smallest unit, three-letter lower-case currency codes.
const { invalidRequest } = require('./errors');

function amountParam(value, param, { min = 1, optional = false } = {}) {
  if (value === undefined || value === '') {
    if (optional) return undefined;
    throw invalidRequest(`Missing required param: ${param}.`, { param });
  }
  const text = String(value);
  if (!/^\d{1,12}$/.test(text)) throw invalidRequest(`Invalid integer: ${text}`, { param });
  const amount = Number(text);
  if (amount < min) {
    throw invalidRequest(`Amount must be at least ${min} in the currency's smallest unit.`, { param, code: 'amount_too_small' });
  }
  return amount;
}

function currencyParam(value) {
  if (value === undefined || value === '') throw invalidRequest('Missing required param: currency.', { param: 'currency' });
  const currency = String(value).toLowerCase();
  if (!/^[a-z]{3}$/.test(currency)) throw invalidRequest(`Invalid currency: ${value}.`, { param: 'currency' });
  return currency;
}

function dollars(amount) {
  return `$${(amount / 100).toFixed(2)}`;
}

module.exports = { amountParam, currencyParam, dollars };

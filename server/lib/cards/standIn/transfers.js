'use strict';
// Connected accounts (the Guards' payout accounts) and transfers to them.
// A new account takes no transfers until its holder has gone through the
// onboarding page of an account link (onboarding.js) and given a bank
// account. The stand-in records transfers; it keeps no balance.
const { invalidRequest, missing } = require('./errors');
const { amountParam, currencyParam } = require('./amounts');
const { metadataOf } = require('./customers');
const { newId, now } = require('./store');

const ACCOUNT_TYPES = ['custom', 'express', 'standard'];

async function createAccount(tx, params) {
  const type = params.type ?? 'express';
  if (!ACCOUNT_TYPES.includes(type)) throw invalidRequest(`Invalid type: must be one of ${ACCOUNT_TYPES.join(', ')}`, { param: 'type' });
  return tx.put({
    id: newId('acct'),
    object: 'account',
    type,
    country: params.country ? String(params.country) : 'US',
    email: params.email ? String(params.email) : null,
    metadata: metadataOf(params.metadata),
    charges_enabled: false,
    payouts_enabled: false,
    details_submitted: false,
    external_accounts: { object: 'list', data: [], has_more: false, total_count: 0 },
    created: now(),
  });
}

async function retrieveAccount(tx, id) {
  const account = await tx.get(id, { type: 'account' });
  if (!account) throw missing('account', id, 'account');
  return account;
}

async function createTransfer(tx, params) {
  const amount = amountParam(params.amount, 'amount');
  const currency = currencyParam(params.currency);
  if (!params.destination) throw invalidRequest('Missing required param: destination.', { param: 'destination' });
  const destination = await tx.get(String(params.destination), { type: 'account' });
  if (!destination) {
    throw invalidRequest(`No such destination: '${params.destination}'`, { code: 'resource_missing', param: 'destination' });
  }
  if (!destination.payouts_enabled) {
    throw invalidRequest('Your destination account needs to have at least one of the following capabilities enabled: '
      + 'transfers, crypto_transfers, legacy_payments', { code: 'insufficient_capabilities_for_transfer', param: 'destination' });
  }
  return tx.put({
    id: newId('tr'),
    object: 'transfer',
    amount,
    amount_reversed: 0,
    currency,
    destination: String(params.destination),
    description: params.description ? String(params.description) : null,
    transfer_group: params.transfer_group ? String(params.transfer_group) : null,
    source_transaction: params.source_transaction ? String(params.source_transaction) : null,
    metadata: metadataOf(params.metadata),
    reversed: false,
    created: now(),
    livemode: false,
  });
}

async function retrieveTransfer(tx, id) {
  const transfer = await tx.get(id, { type: 'transfer' });
  if (!transfer) throw missing('transfer', id);
  return transfer;
}

module.exports = { createAccount, retrieveAccount, createTransfer, retrieveTransfer };

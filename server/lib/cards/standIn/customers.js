'use strict';
// Customers and their cards. A card comes from a token, which is spent by
// it; the card met at attaching is where a declining test number declines.
// Cards are kept on their customer (`_cards`) and shown as `sources` when
// the request expands it.
const { cardError, invalidRequest, missing } = require('./errors');
const { declineAt } = require('./testCards');
const { retrieveToken } = require('./tokens');
const { newId, now } = require('./store');

function metadataOf(value) {
  if (value === undefined || value === '') return {};
  if (typeof value !== 'object' || Array.isArray(value)) throw invalidRequest('Invalid object', { param: 'metadata' });
  return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, String(v)]));
}

function textOr(value, fallback) {
  return value === undefined ? fallback : (value === '' ? null : String(value));
}

// The customer as answered: internal fields out, cards as `sources` when expanded.
function customerView(customer, { expand = [] } = {}) {
  if (customer.deleted) return { id: customer.id, object: 'customer', deleted: true };
  const { _cards: cards = [], ...shown } = customer;
  const view = Object.fromEntries(Object.entries(shown).filter(([key]) => !key.startsWith('_')));
  if (expand.includes('sources')) {
    view.sources = {
      object: 'list', data: cards.map(cardView), has_more: false, total_count: cards.length,
      url: `/v1/customers/${customer.id}/sources`,
    };
  }
  return view;
}

function cardView(card) {
  return Object.fromEntries(Object.entries(card).filter(([key]) => !key.startsWith('_')));
}

async function liveCustomer(tx, id, { forUpdate = true } = {}) {
  const customer = await tx.get(id, { type: 'customer', forUpdate });
  if (!customer || customer.deleted) throw missing('customer', id);
  return customer;
}

// The token's card, attached to the customer (the token is spent).
async function attachToken(tx, customer, tokenId) {
  const token = await retrieveToken(tx, String(tokenId));
  if (token.used) throw invalidRequest(`You cannot use a token more than once: ${token.id}.`, { param: 'source' });
  const decline = declineAt(token.card._behaviour, 'attach');
  if (decline) throw cardError(decline.code, decline.message, { declineCode: decline.declineCode, param: decline.param });
  await tx.put({ ...token, used: true });
  const card = { ...token.card, customer: customer.id };
  customer._cards = [...(customer._cards || []), card];
  return card;
}

async function createCustomer(tx, params) {
  const customer = {
    id: newId('cus'),
    object: 'customer',
    created: now(),
    email: textOr(params.email, null),
    name: textOr(params.name, null),
    description: textOr(params.description, null),
    phone: textOr(params.phone, null),
    metadata: metadataOf(params.metadata),
    default_source: null,
    balance: 0,
    currency: null,
    delinquent: false,
    livemode: false,
    _cards: [],
  };
  if (params.source) customer.default_source = (await attachToken(tx, customer, params.source)).id;
  return customerView(await tx.put(customer), params);
}

async function retrieveCustomer(tx, id, params) {
  const customer = await tx.get(id, { type: 'customer' });
  if (!customer) throw missing('customer', id);
  return customerView(customer, params);
}

// A `source` replaces the default card (the old default goes), as the
// processor does; `default_source` picks one of the customer's cards.
async function updateCustomer(tx, id, params) {
  const customer = await liveCustomer(tx, id);
  for (const field of ['email', 'name', 'description', 'phone']) customer[field] = textOr(params[field], customer[field]);
  if (params.metadata !== undefined) customer.metadata = { ...customer.metadata, ...metadataOf(params.metadata) };
  if (params.source) {
    const old = customer.default_source;
    const card = await attachToken(tx, customer, params.source);
    customer._cards = customer._cards.filter((each) => each.id !== old);
    customer.default_source = card.id;
  }
  if (params.default_source !== undefined) {
    if (!customer._cards.some((card) => card.id === params.default_source)) {
      throw invalidRequest(`No such source: '${params.default_source}'`, { code: 'resource_missing', param: 'default_source' });
    }
    customer.default_source = params.default_source;
  }
  return customerView(await tx.put(customer), params);
}

async function deleteCustomer(tx, id) {
  const customer = await liveCustomer(tx, id);
  await tx.put({ id: customer.id, object: 'customer', deleted: true });
  return { id: customer.id, object: 'customer', deleted: true };
}

// A further card, which becomes the default only when there was none.
async function createSource(tx, id, params) {
  const customer = await liveCustomer(tx, id);
  if (!params.source) throw invalidRequest('Missing required param: source.', { param: 'source' });
  const card = await attachToken(tx, customer, params.source);
  if (!customer.default_source) customer.default_source = card.id;
  await tx.put(customer);
  return cardView(card);
}

// The customer's card of that id, for a payment ('' or undefined: the default).
async function cardOf(tx, customerId, cardId) {
  const customer = await liveCustomer(tx, customerId, { forUpdate: false });
  const id = cardId || customer.default_source;
  const card = (customer._cards || []).find((each) => each.id === id);
  if (!card) {
    throw invalidRequest(cardId ? `No such PaymentMethod: '${cardId}'` : 'The customer has no card to pay with.',
      { code: cardId ? 'resource_missing' : 'payment_method_unexpected_state', param: 'payment_method' });
  }
  return card;
}

module.exports = {
  createCustomer, retrieveCustomer, updateCustomer, deleteCustomer, createSource, cardOf, metadataOf, cardView,
};

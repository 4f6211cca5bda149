'use strict';
// The card processor, through its own client library: the processor itself
// or the local stand-in (lib/cards/standIn), as STRIPE_API_URL and the keys
// say. Answers the customer record with the fields the app is given.
const Stripe = require('stripe');
const { CardError } = require('./cardRules');

// The client library's host, port and protocol for an API address.
function apiOptionsOf(apiUrl) {
  const url = new URL(apiUrl);
  const protocol = url.protocol.replace(/:$/, '');
  return { host: url.hostname, port: Number(url.port) || (protocol === 'https' ? 443 : 80), protocol };
}

const CARD_FIELDS = ['id', 'object', 'brand', 'last4', 'exp_month', 'exp_year', 'name', 'address_zip', 'customer'];

// The customer as the app gets it: default card first.
function customerView(customer) {
  const cards = [...(customer.sources?.data || [])].sort((a, b) =>
    (b.id === customer.default_source) - (a.id === customer.default_source));
  return {
    id: customer.id,
    object: 'customer',
    created: customer.created,
    email: customer.email,
    name: customer.name,
    metadata: customer.metadata,
    default_source: customer.default_source,
    sources: {
      object: 'list',
      data: cards.map((card) => Object.fromEntries(CARD_FIELDS.map((field) => [field, card[field] ?? null]))),
      has_more: false,
      total_count: cards.length,
    },
  };
}

class StripeCardProcessor {
  // apiOptions: more of the client library's own options, if any.
  constructor({ secretKey, publishableKey, apiUrl, apiOptions = {} }) {
    this.publishableKey = publishableKey;
    // Within the wait of the caller's user lock (15 s), retried with the same idempotency key.
    this.stripe = new Stripe(secretKey, {
      maxNetworkRetries: 2, timeout: 12000, ...(apiUrl && apiOptionsOf(apiUrl)), ...apiOptions,
    });
  }

  // A card typed into the app, tokenised as the device does: with the
  // publishable key (kept while the app still sends the number).
  async tokenise({ number, expMonth, expYear, cvc, name, zip }) {
    const token = await this.stripe.tokens.create({
      card: { number, exp_month: expMonth, exp_year: expYear, cvc, name, address_zip: zip || undefined },
    }, { apiKey: this.publishableKey });
    return token.id;
  }

  // Adds the card of `token` (or of the typed card) to the customer, made
  // with it when customerId is empty, and makes it the default; answers the
  // customer record.
  async saveCard({ customerId, email, name, token, card, metadata }) {
    try {
      const source = token || await this.tokenise({ name, ...card });
      let id = customerId;
      if (id) {
        const added = await this.stripe.customers.createSource(id, { source });
        await this.stripe.customers.update(id, { default_source: added.id });
      } else {
        id = (await this.stripe.customers.create({ email, name, metadata, source })).id;
      }
      return customerView(await this.stripe.customers.retrieve(id, { expand: ['sources'] }));
    } catch (error) {
      // What the card or the request was refused for is the Client's to read;
      // a processor out of reach or refusing our key is not.
      if (error instanceof Stripe.errors.StripeCardError || error instanceof Stripe.errors.StripeInvalidRequestError) {
        // The library puts the request's id before the processor's message.
        throw new CardError(error.code || 'processing_error', error.raw?.message || error.message);
      }
      throw error;
    }
  }
}

module.exports = { StripeCardProcessor, apiOptionsOf, customerView };

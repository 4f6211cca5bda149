'use strict';
// The card processor, through its own client library: the processor itself
// or the local stand-in (lib/cards/standIn), as STRIPE_API_URL and the keys
// say.
const crypto = require('crypto');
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

  // Adds the card of `token` to the customer, made with it when customerId
  // is empty, and makes it the default; answers the customer record. The
  // card itself never comes here: the device tokenises it.
  // Each step's idempotency key comes from the (single-use) token, hashed,
  // so a step sent again for the same card is done once.
  async saveCard({ customerId, email, name, token, metadata }) {
    const key = (step) => `card:${crypto.createHash('sha256').update(String(token)).digest('hex').slice(0, 40)}:${step}`;
    return this.call(async () => {
      let id = customerId;
      if (id) {
        const added = await this.stripe.customers.createSource(id, { source: token }, { idempotencyKey: key('source') });
        await this.stripe.customers.update(id, { default_source: added.id }, { idempotencyKey: key('default') });
      } else {
        id = (await this.stripe.customers.create({ email, name, metadata, source: token }, { idempotencyKey: key('customer') })).id;
      }
      return customerView(await this.stripe.customers.retrieve(id, { expand: ['sources'] }));
    });
  }

  // Holds `amount` (cents) on the customer's card, to be captured later.
  // Answers the payment intent; a decline is a CardError with the reason.
  authorise({ customerId, cardId, amount, description, metadata, idempotencyKey }) {
    return this.call(() => this.stripe.paymentIntents.create({
      amount, currency: 'usd', customer: customerId, payment_method: cardId || undefined,
      capture_method: 'manual', confirm: true, description, metadata,
    }, { idempotencyKey }));
  }

  retrieveCharge(chargeId) {
    return this.call(() => this.stripe.charges.retrieve(chargeId));
  }

  retrieveIntent(intentId) {
    return this.call(() => this.stripe.paymentIntents.retrieve(intentId));
  }

  // Takes `amount` of the hold (cents; the rest is released).
  capture(intentId, amount, idempotencyKey) {
    return this.call(() => this.stripe.paymentIntents.capture(intentId, { amount_to_capture: amount }, { idempotencyKey }));
  }

  // Releases the whole hold.
  release(intentId, idempotencyKey) {
    return this.call(() => this.stripe.paymentIntents.cancel(intentId, { cancellation_reason: 'requested_by_customer' },
      { idempotencyKey }));
  }

  // Gives back `amount` (cents) of what was captured.
  refund(intentId, amount, idempotencyKey, metadata = {}) {
    return this.call(() => this.stripe.refunds.create({
      payment_intent: intentId, amount, reason: 'requested_by_customer', metadata,
    }, { idempotencyKey }));
  }

  // A connected account for a Guard's payouts (one per idempotency key).
  createPayoutAccount({ email, metadata, idempotencyKey }) {
    return this.call(() => this.stripe.accounts.create({ type: 'express', country: 'US', email, metadata }, { idempotencyKey }));
  }

  retrieveAccount(accountId) {
    return this.call(() => this.stripe.accounts.retrieve(accountId));
  }

  // The address of the processor's page where the account's holder sets it up.
  onboardingLink(accountId, { returnUrl, refreshUrl, idempotencyKey }) {
    return this.call(() => this.stripe.accountLinks.create({
      account: accountId, type: 'account_onboarding', return_url: returnUrl, refresh_url: refreshUrl,
    }, { idempotencyKey }));
  }

  // Pays `amount` (cents) into the connected account.
  transfer({ accountId, amount, description, metadata, transferGroup, idempotencyKey }) {
    return this.call(() => this.stripe.transfers.create({
      amount, currency: 'usd', destination: accountId, description, metadata, transfer_group: transferGroup,
    }, { idempotencyKey }));
  }

  // Forgets the customer and its cards; one already gone is no failure.
  async deleteCustomer(customerId) {
    try {
      await this.call(() => this.stripe.customers.del(customerId));
    } catch (error) {
      if (error instanceof CardError && error.code === 'resource_missing') return;
      throw error;
    }
  }

  // Runs a call of the client library: what the card or the request was
  // refused for becomes a CardError, the Client's to read; a processor out
  // of reach or refusing our key stays as the library's error (not theirs).
  async call(fn) {
    try {
      return await fn();
    } catch (error) {
      if (error instanceof Stripe.errors.StripeCardError || error instanceof Stripe.errors.StripeInvalidRequestError) {
        // The library puts the request's id before the processor's message.
        throw new CardError(error.code || 'processing_error', error.raw?.message || error.message,
          error instanceof Stripe.errors.StripeCardError);
      }
      throw error;
    }
  }
}

module.exports = { StripeCardProcessor, apiOptionsOf, customerView };

'use strict';
// The card processor's own API, used when STRIPE_SECRET_KEY is set. Answers
// the same customer record shape as the local stand-in.
const { CardError } = require('./cardRules');

class StripeCardProcessor {
  // apiOptions: the SDK's own options (host, port, protocol...), if any.
  constructor({ secretKey, apiOptions }) {
    const Stripe = require('stripe');
    this.stripe = new Stripe(secretKey, apiOptions);
  }

  async saveCard({ customerId, email, name, number, expMonth, expYear, cvc, zip, metadata }) {
    try {
      let id = customerId;
      if (!id) {
        id = (await this.stripe.customers.create({ email, name, metadata })).id;
      }
      const token = await this.stripe.tokens.create({
        card: { number, exp_month: expMonth, exp_year: expYear, cvc, name, address_zip: zip },
      });
      const card = await this.stripe.customers.createSource(id, { source: token.id });
      await this.stripe.customers.update(id, { default_source: card.id });
      const customer = await this.stripe.customers.retrieve(id, { expand: ['sources'] });
      const data = [...(customer.sources?.data || [])].sort((a, b) =>
        (b.id === customer.default_source) - (a.id === customer.default_source));
      return { ...customer, sources: { ...(customer.sources || { object: 'list' }), data } };
    } catch (error) {
      if (error && error.type && String(error.type).startsWith('Stripe')) {
        throw new CardError(error.code || 'processing_error', error.message);
      }
      throw error;
    }
  }
}

module.exports = { StripeCardProcessor };

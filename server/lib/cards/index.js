'use strict';
// The card processor the backend talks to, through the processor's own
// client library: the processor itself, or the local stand-in, by the
// settings STRIPE_API_URL, STRIPE_SECRET_KEY and STRIPE_PUBLISHABLE_KEY.
const { StripeCardProcessor } = require('./stripeProcessor');
const { CardError } = require('./cardRules');

function createCardProcessor(settings) {
  return new StripeCardProcessor({
    secretKey: settings.STRIPE_SECRET_KEY,
    publishableKey: settings.STRIPE_PUBLISHABLE_KEY,
    apiUrl: settings.STRIPE_API_URL,
  });
}

// What the app is given to tokenise a card itself: never the secret key.
function tokenisationConfig(settings) {
  return {
    cardPublishableKey: settings.STRIPE_PUBLISHABLE_KEY || '',
    cardTokensUrl: settings.STRIPE_API_URL ? `${settings.STRIPE_API_URL.replace(/\/$/, '')}/v1/tokens` : '',
  };
}

module.exports = { createCardProcessor, tokenisationConfig, CardError };

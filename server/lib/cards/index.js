'use strict';
// The card processor the backend talks to: the local stand-in unless a
// secret key of the real processor is configured.
const { LocalCardProcessor } = require('./localProcessor');
const { StripeCardProcessor } = require('./stripeProcessor');
const { CardError } = require('./cardRules');

function createCardProcessor({ secretKey, file, locks }) {
  return secretKey ? new StripeCardProcessor({ secretKey }) : new LocalCardProcessor({ file, locks });
}

module.exports = { createCardProcessor, CardError };

'use strict';
// How often one user may do what costs others something (pushes to guards,
// e-mails, card checks). The counts live in PostgreSQL (lib/rateLimits.js),
// so they hold across all server processes. An exceeded limit answers
// Parse's code 155 (REQUEST_LIMIT_EXCEEDED) with the text below.
const runtime = require('../../lib/runtime');

const HOUR = 3600;

const LIMITS = {
  order: { limit: 10, windowSeconds: HOUR, text: 'You have placed too many orders in a short time; please try again in an hour.' },
  offerRound: { limit: 20, windowSeconds: HOUR, text: 'Too many offer rounds in a short time; please try again in an hour.' },
  supportMail: { limit: 5, windowSeconds: HOUR, text: 'Too many messages to support in a short time; please try again in an hour.' },
  verificationMail: { limit: 3, windowSeconds: HOUR, text: 'Too many links asked for; please try again in an hour.' },
  passwordReset: { limit: 3, windowSeconds: HOUR, text: 'Too many password reset requests; please try again in an hour.' },
  arrivalCode: { limit: 10, windowSeconds: HOUR, text: 'Too many arrival codes tried in a short time; please try again in an hour.' },
  card: { limit: 20, windowSeconds: HOUR, text: 'Too many card attempts in a short time; please try again in an hour.' },
  payoutSetup: { limit: 20, windowSeconds: HOUR, text: 'The payout set-up was opened too often in a short time; please try again in an hour.' },
};

// At most this many pending events of one Client that have not started.
const OPEN_ORDERS = 20;
const OPEN_ORDERS_TEXT = `You already have ${OPEN_ORDERS} open orders; cancel one or wait until one is over.`;

function limited(text) {
  return new Parse.Error(Parse.Error.REQUEST_LIMIT_EXCEEDED, text);
}

// The limits hold unless the setting USAGE_LIMITS is "off" (the
// benchmarks' own server, which books hundreds of orders for one Client).
function limitsOn() {
  return (runtime.settings && runtime.settings.USAGE_LIMITS) !== 'off';
}

// Counts one use of `kind` by `who`; throws once the limit is reached.
async function spend(kind, who) {
  if (!limitsOn()) return;
  const { limit, windowSeconds, text } = LIMITS[kind];
  if (!(await runtime.rateLimits.hit(`${kind}:${who}`, { limit, windowSeconds }))) throw limited(text);
}

module.exports = { LIMITS, OPEN_ORDERS, OPEN_ORDERS_TEXT, spend, limited, limitsOn };

'use strict';
// The local stand-in of the card processor: its REST API (router.js) on
// its store in PostgreSQL (store.js).
const { ProcessorStore } = require('./store');
const { router } = require('./router');

// Whether the backend's processor address is this server itself (else the
// stand-in is not served: the processor's keys are never taken here).
function servedHere(settings) {
  try {
    const url = new URL(settings.STRIPE_API_URL);
    // This server's own address, or the service's (a host behind the balancer).
    if (url.protocol === 'http:' && url.origin === new URL(settings.PARSE_SERVER_URL).origin) return true;
    return url.protocol === 'http:' && url.port === String(settings.PARSE_PORT)
      && ['127.0.0.1', 'localhost', '[::1]', settings.PARSE_HOST].includes(url.hostname);
  } catch {
    return false;
  }
}

module.exports = { ProcessorStore, router, servedHere };

'use strict';
// The card-processor stand-in's HTTP API: the part of the processor's REST
// API (version 1: form-encoded requests, JSON answers) that the backend and
// the app use, at the same paths, so the processor's own client library
// talks to it unchanged. Tokenisation takes the publishable key only (it is
// called by the device, and the secret key never leaves the backend); every
// other call takes the secret key. A POST with an Idempotency-Key answers
// the key's first answer again for the same request, and refuses the key
// for another one.
const crypto = require('crypto');
const express = require('express');
const { ProcessorError, authentication, idempotencyConflict, invalidRequest } = require('./errors');
const tokens = require('./tokens');
const customers = require('./customers');
const intents = require('./paymentIntents');
const refunds = require('./refunds');
const transfers = require('./transfers');
const onboarding = require('./onboarding');
const { newId } = require('./store');

const ID = '([A-Za-z0-9_]{1,255})';

// [method, path, key it takes, handler(tx, params, ...path ids)]
const ROUTES = [
  ['POST', '/tokens', 'publishable', (tx, p) => tokens.createToken(tx, p)],
  ['GET', `/tokens/${ID}`, 'secret', (tx, p, id) => tokens.retrieveToken(tx, id)],
  ['POST', '/customers', 'secret', (tx, p) => customers.createCustomer(tx, p)],
  ['GET', `/customers/${ID}`, 'secret', (tx, p, id) => customers.retrieveCustomer(tx, id, p)],
  ['POST', `/customers/${ID}`, 'secret', (tx, p, id) => customers.updateCustomer(tx, id, p)],
  ['DELETE', `/customers/${ID}`, 'secret', (tx, p, id) => customers.deleteCustomer(tx, id)],
  ['POST', `/customers/${ID}/sources`, 'secret', (tx, p, id) => customers.createSource(tx, id, p)],
  ['POST', '/payment_intents', 'secret', (tx, p) => intents.createPaymentIntent(tx, p)],
  ['GET', `/payment_intents/${ID}`, 'secret', (tx, p, id) => intents.retrievePaymentIntent(tx, id)],
  ['POST', `/payment_intents/${ID}/confirm`, 'secret', (tx, p, id) => intents.confirmPaymentIntent(tx, id, p)],
  ['POST', `/payment_intents/${ID}/capture`, 'secret', (tx, p, id) => intents.capturePaymentIntent(tx, id, p)],
  ['POST', `/payment_intents/${ID}/cancel`, 'secret', (tx, p, id) => intents.cancelPaymentIntent(tx, id, p)],
  ['GET', `/charges/${ID}`, 'secret', (tx, p, id) => intents.retrieveCharge(tx, id)],
  ['POST', '/refunds', 'secret', (tx, p) => refunds.createRefund(tx, p)],
  ['GET', `/refunds/${ID}`, 'secret', (tx, p, id) => refunds.retrieveRefund(tx, id)],
  ['POST', '/accounts', 'secret', (tx, p) => transfers.createAccount(tx, p)],
  ['GET', `/accounts/${ID}`, 'secret', (tx, p, id) => transfers.retrieveAccount(tx, id)],
  ['POST', '/account_links', 'secret', (tx, p) => onboarding.createAccountLink(tx, p, p.base)],
  ['POST', '/transfers', 'secret', (tx, p) => transfers.createTransfer(tx, p)],
  ['GET', `/transfers/${ID}`, 'secret', (tx, p, id) => transfers.retrieveTransfer(tx, id)],
].map(([method, path, key, handle]) => ({ method, pattern: new RegExp(`^${path}$`), key, handle }));

function same(a, b) {
  const x = Buffer.from(String(a));
  const y = Buffer.from(String(b));
  return x.length === y.length && crypto.timingSafeEqual(x, y);
}

// The key of the request: "Authorization: Bearer KEY", or Basic with the key as user.
function keyOf(req) {
  const header = String(req.get('authorization') || '');
  const bearer = header.match(/^Bearer\s+(\S+)$/i);
  if (bearer) return bearer[1];
  const basic = header.match(/^Basic\s+(\S+)$/i);
  return basic ? Buffer.from(basic[1], 'base64').toString('utf8').split(':')[0] : '';
}

function masked(key) {
  return `${key.slice(0, 8)}****${key.slice(-4)}`;
}

function authorise(req, route, keys) {
  const key = keyOf(req);
  if (!key) {
    throw authentication('You did not provide an API key. You need to provide your API key in the Authorization header, '
      + "using Bearer auth (e.g. 'Authorization: Bearer YOUR_SECRET_KEY').");
  }
  if (same(key, keys.publishable)) {
    if (route.key === 'publishable') return 'publishable';
    throw authentication('This API call cannot be made with a publishable API key. Please use a secret API key.');
  }
  if (same(key, keys.secret)) {
    if (route.key === 'secret') return 'secret';
    throw authentication('Cards are tokenised with the publishable key only, on the device: this endpoint never takes the secret key.');
  }
  throw authentication(`Invalid API Key provided: ${masked(key)}`);
}

// expand[0]=sources, expand[]=sources and expand=sources, from a query or a body.
function expandOf(query, body) {
  const listed = [...new URLSearchParams(query)].filter(([name]) => /^expand(\[\d*\])?$/.test(name)).map(([, v]) => v);
  const fromBody = body.expand === undefined ? [] : [].concat(Array.isArray(body.expand) ? body.expand : Object.values(body.expand));
  return [...listed, ...fromBody].map(String);
}

function router({ store, secretKey, publishableKey, log = () => {} }) {
  const keys = { secret: secretKey, publishable: publishableKey };
  const app = express.Router();
  app.use(express.urlencoded({
    extended: true, limit: '100kb', parameterLimit: 1000,
    verify: (req, res, buffer) => { req.rawBody = buffer.toString('utf8'); },
  }));

  // The onboarding page of an account link, opened in the account holder's browser.
  const onboardingPage = (handle) => async (req, res) => {
    try {
      const [status, html] = await store.inTransaction((tx) => handle(tx, req.params.id, req.body || {}));
      res.status(status).set('Cache-Control', 'no-store').type('html').send(html);
    } catch (error) {
      log(`card processor stand-in: the onboarding page failed: ${error.message || error}`);
      res.status(500).type('text').send('Something went wrong. Please try again.');
    }
  };
  app.get('/connect/onboarding/:id', onboardingPage((tx, id) => onboarding.showPage(tx, id)));
  app.post('/connect/onboarding/:id', onboardingPage((tx, id, body) => onboarding.submitPage(tx, id, body)));

  app.use(async (req, res) => {
    res.set('Request-Id', newId('req'));
    if (req.get('stripe-version')) res.set('Stripe-Version', req.get('stripe-version'));
    const send = (status, body) => res.status(status).json(body);
    try {
      const path = req.path.replace(/\/$/, '');
      const route = ROUTES.find((r) => r.method === req.method && r.pattern.test(path));
      if (!route) throw new ProcessorError(404, { type: 'invalid_request_error', message: `Unrecognized request URL (${req.method}: /v1${path}).` });
      const scope = authorise(req, route, keys);
      // An outage the tests switch on (an "outage" row of the store): the
      // backend's calls are answered as by a processor that is down.
      if (scope === 'secret' && await store.inOutage()) {
        throw new ProcessorError(503, { type: 'api_error', message: 'The card processor is unavailable just now.' });
      }
      const ids = path.match(route.pattern).slice(1);
      const body = req.body && typeof req.body === 'object' ? req.body : {};
      // base: the stand-in's own address as the caller reached it.
      const params = { ...body, expand: expandOf(req.url.split('?')[1] || '', body), base: `${req.protocol}://${req.get('host')}${req.baseUrl}` };
      const key = req.method === 'POST' ? req.get('idempotency-key') : undefined;
      if (key !== undefined) {
        if (!key || key.length > 255) throw invalidRequest('Idempotency-Key must be 1 to 255 characters.');
        res.set('Idempotency-Key', key);
      }
      const answer = await run(store, { route, scope, ids, params, key, requestHash: hashOf(req) });
      if (answer.replayed) res.set('Idempotent-Replayed', 'true');
      return send(answer.status, answer.body);
    } catch (error) {
      if (error instanceof ProcessorError) return send(error.status, error.body);
      log(`card processor stand-in: ${req.method} ${req.path} failed: ${error.message || error}`);
      return send(500, { error: { type: 'api_error', message: 'An error occurred with our connection to the processor.' } });
    }
  });
  // A body that cannot be read (too large, badly encoded): answered as the
  // processor would, and never logged (it may hold a card).
  app.use((error, req, res, next) => {
    if (res.headersSent) return next(error);
    return res.status(error.status === 413 ? 413 : 400).json({
      error: { type: 'invalid_request_error', message: 'The request body could not be read as form-encoded parameters.' },
    });
  });
  return app;
}

function hashOf(req) {
  return crypto.createHash('sha256').update(`${req.method} ${req.path}\n${req.rawBody || ''}`).digest('hex');
}

// One request in one transaction; under its idempotency key's lock, so
// two requests with one key, in any process, are answered once.
async function run(store, { route, scope, ids, params, key, requestHash }) {
  const lockName = key === undefined ? undefined : `card_processor:idempotency:${scope}:${key}`;
  return store.inTransaction(async (tx) => {
    if (key !== undefined) {
      const first = await tx.findIdempotent(scope, key);
      if (first && first.request_hash !== requestHash) throw idempotencyConflict(key);
      if (first) return { status: first.status, body: first.body, replayed: true };
    }
    await tx.query('SAVEPOINT request');
    let answer;
    try {
      answer = { status: 200, body: strip(await route.handle(tx, params, ...ids)) };
    } catch (error) {
      if (!(error instanceof ProcessorError)) throw error;
      if (!error.keepWrites) await tx.query('ROLLBACK TO SAVEPOINT request');
      // A refused request (bad parameters, a wrong state) may be sent again
      // with its key; one that ran, a decline, keeps its answer.
      if (error.status !== 402) throw error;
      answer = { status: error.status, body: strip(error.body) };
    }
    if (key !== undefined) await tx.keepIdempotent(scope, key, requestHash, answer.status, answer.body);
    return answer;
  }, { lockName });
}

// Fields of the stand-in's own (named with a leading "_") never leave it.
function strip(value) {
  if (Array.isArray(value)) return value.map(strip);
  if (!value || typeof value !== 'object') return value;
  return Object.fromEntries(Object.entries(value).filter(([key]) => !key.startsWith('_')).map(([k, v]) => [k, strip(v)]));
}

module.exports = { router, ROUTES };

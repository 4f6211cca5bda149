#!/usr/bin/env node
'use strict';
// App starts a second under load: many users at once, each going through
// an app's start again and again (the splash's five reads, sign-in,
// "getEvents", sign-out) for a while, through the service's address.
// Prints one JSON row for tools/bench.sh: the starts a second, with the
// chain's p50 and p95 and the server processes it ran on.
//
//   node app-starts.js --user EMAIL --password PW [--users 50] [--seconds 10]
// The server's address and keys come from the backend's settings
// (BACKEND_STATE_DIR chooses which backend).
const { processCount } = require('../lib/processes');
const stats = require('./stats');
const common = require('./common');

const USAGE = 'usage: node app-starts.js --user EMAIL --password PW [--users 50] [--seconds 10]';
const values = common.options(USAGE, {
  user: { required: true }, password: { required: true }, users: { default: '50' }, seconds: { default: '10' },
});
const username = values.user;
const { password } = values;
const USERS = common.count(values, 'users');
const SECONDS = common.count(values, 'seconds');
const { settings, base, headers: plainHeaders } = common.backend();

async function call(method, path, { body, sessionToken } = {}) {
  const headers = { ...plainHeaders };
  if (sessionToken) headers['X-Parse-Session-Token'] = sessionToken;
  if (body) headers['Content-Type'] = 'application/json';
  const response = await fetch(`${base}${path}`, { method, headers, body: body && JSON.stringify(body) });
  const answer = await response.json().catch(() => null);
  if (!response.ok) throw new Error(`${method} ${path}: HTTP ${response.status}`);
  return answer;
}

const query = (where) => `?where=${encodeURIComponent(JSON.stringify(where))}`;

// One start of the app, as the app makes its calls.
async function appStart() {
  await call('GET', '/classes/questions?order=questionNum');
  await call('GET', '/classes/catchment?order=objectId&limit=1000');
  await call('GET', `/classes/promotions${query({ promoactive: true })}`);
  await call('GET', '/classes/orvikconfig');
  await call('GET', '/config');
  const { sessionToken, objectId } = await call('POST', '/login', { body: { username, password } });
  await call('POST', '/functions/getEvents', {
    body: { ownerId: { __type: 'Pointer', className: '_User', objectId } }, sessionToken,
  });
  await call('POST', '/logout', { body: {}, sessionToken });
}

async function main() {
  // Warm-up: one start of each user before the clock runs.
  await Promise.all(Array.from({ length: Math.min(USERS, 10) }, appStart));
  const chains = [];
  let errors = 0;
  let lastError = '';
  const until = performance.now() + SECONDS * 1000;
  const user = async () => {
    while (performance.now() < until) {
      const started = performance.now();
      try {
        await appStart();
        chains.push(performance.now() - started);
      } catch (error) {
        errors += 1;
        lastError = error.message;
      }
    }
  };
  const started = performance.now();
  await Promise.all(Array.from({ length: USERS }, user));
  const perSecond = chains.length / ((performance.now() - started) / 1000);
  const processes = processCount(settings);
  const row = stats.row(`app starts a second (5 reads, sign-in, getEvents, sign-out), ${USERS} users, `
    + `${processes} server process${processes === 1 ? '' : 'es'}`, chains, {
    budget: '',
    note: `${perSecond.toFixed(0)} a second; chain p50 / p95 in ms; ${errors} errors${errors ? ` (${lastError})` : ''}`,
  });
  stats.print(row);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

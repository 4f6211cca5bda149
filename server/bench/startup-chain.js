#!/usr/bin/env node
'use strict';
// The start-up chain, ours against the official Parse JavaScript SDK, on
// the same server in the same run: the splash's five reads, sign-in and
// "getEvents", round after round, the two clients taking turns (who goes
// first alternates). Ours is bench/startup_chain_bench (the app's REST
// client over its libcurl transport), driven a round at a time through its
// stdin. Prints JSON rows for tools/bench.sh.
//
//   node startup-chain.js --program PATH --rounds N --user EMAIL --password PW
// The server's address and keys come from the backend's settings
// (BACKEND_STATE_DIR chooses which backend).
const { spawn } = require('child_process');
const readline = require('readline');
const Parse = require('parse/node');
const stats = require('./stats');
const common = require('./common');

const USAGE = 'usage: node startup-chain.js --program PATH --rounds N --user EMAIL --password PW';
const values = common.options(USAGE, {
  program: { required: true }, rounds: { default: '200' }, user: { required: true }, password: { required: true },
});
const { program } = values;
const rounds = common.count(values, 'rounds');
const warmUp = Math.min(10, Math.max(2, Math.floor(rounds / 10)));
const username = values.user;
const { password } = values;
const { settings, headers: plainHeaders } = common.backend();

// Our client: one process for the whole run, so its connection can stay.
function startOurs() {
  const child = spawn(program, [], {
    stdio: ['pipe', 'pipe', 'inherit'],
    env: {
      ...process.env,
      BENCH_SERVER_URL: settings.PARSE_SERVER_URL,
      BENCH_APP_ID: settings.PARSE_APP_ID,
      BENCH_REST_KEY: settings.PARSE_REST_KEY,
      BENCH_USERNAME: username,
      BENCH_PASSWORD: password,
    },
  });
  const lines = readline.createInterface({ input: child.stdout });
  const waiting = [];
  lines.on('line', (line) => waiting.shift()?.(JSON.parse(line)));
  child.on('exit', (code) => {
    for (const reject of waiting.splice(0)) reject({ ok: false, error: `exited with ${code}` });
  });
  return {
    round: () => new Promise((resolve) => { waiting.push(resolve); child.stdin.write('round\n'); }),
    stop: () => { child.stdin.end('quit\n'); },
  };
}

// The peer: the SDK as a Node app would use it.
Parse.initialize(settings.PARSE_APP_ID);
Parse.serverURL = settings.PARSE_SERVER_URL;
// Keeps the signed-in user as an app on a device does.
Parse.User.enableUnsafeCurrentUser();
// The server takes the REST key (the SDK would send a JavaScript key).
Parse.CoreManager.set('REQUEST_HEADERS', { 'X-Parse-REST-API-Key': settings.PARSE_REST_KEY });

async function timed(steps, name, work) {
  const started = performance.now();
  const result = await work();
  steps.push({ name, ms: performance.now() - started });
  return result;
}

async function peerRound() {
  const steps = [];
  const started = performance.now();
  await timed(steps, 'questions', () => new Parse.Query('questions').ascending('questionNum').find());
  await timed(steps, 'catchment', () => new Parse.Query('catchment').find());
  await timed(steps, 'promotions', () => new Parse.Query('promotions').equalTo('promoactive', true).find());
  await timed(steps, 'orvikconfig', () => new Parse.Query('orvikconfig').find());
  await timed(steps, 'config', () => Parse.Config.get());
  const user = await timed(steps, 'login', () => Parse.User.logIn(username, password));
  await timed(steps, 'getEvents', () => Parse.Cloud.run('getEvents', { ownerId: user.toPointer() }));
  const ms = performance.now() - started;
  await Parse.User.logOut();
  return { ok: true, ms, steps };
}

// What any client sees beyond the server's own time on this machine (the
// balancer, the loopback, the server's writing after its timing header):
// Node's own fetch, one kept connection, on the splash's five reads.
const PLAIN_READS = ['/classes/questions?order=questionNum', '/classes/catchment',
  `/classes/promotions?where=${encodeURIComponent('{"promoactive":true}')}`, '/classes/orvikconfig', '/config'];

async function plainReads(into) {
  for (const path of PLAIN_READS) {
    const started = performance.now();
    const response = await fetch(settings.PARSE_SERVER_URL + path, { headers: plainHeaders });
    await response.json();
    const ms = performance.now() - started;
    const timing = /dur=([\d.]+)/.exec(response.headers.get('server-timing') || '');
    if (response.ok && timing) into.push(ms - Number(timing[1]));
  }
}

async function main() {
  const ours = startOurs();
  const mine = [];
  const theirs = [];
  const overhead = [];   // per request: our client's time beyond the server's
  const plainOverhead = [];
  let socketsAfterWarmUp = null;
  let socketsAtEnd = null;
  for (let round = 0; round < warmUp + rounds; round += 1) {
    const order = round % 2 ? [peerRound, ours.round] : [ours.round, peerRound];
    const results = [];
    for (const run of order) results.push(await run());
    const [a, b] = round % 2 ? [results[1], results[0]] : results;
    if (!a.ok || !b.ok) throw new Error(`round ${round} failed`);
    if (round === warmUp - 1) socketsAfterWarmUp = a.sockets;
    socketsAtEnd = a.sockets;
    if (round < warmUp) continue;
    mine.push(a.ms);
    theirs.push(b.ms);
    for (const step of a.steps) if (step.serverMs >= 0) overhead.push(step.ms - step.serverMs);
    await plainReads(plainOverhead);
  }
  ours.stop();

  const ratio = (x, y) => (y > 0 ? x / y : 0);
  const chain = stats.row(`start-up chain (5 reads, sign-in, getEvents), ${rounds} rounds`, mine,
    { peer: theirs, budget: 'ratio <= 0.9 at median and p95' });
  chain.ratio = `${ratio(chain.median, chain.peerMedian).toFixed(2)} / ${ratio(chain.p95, chain.peerP95).toFixed(2)}`;
  stats.print(chain);
  stats.print(stats.row('  our client per request beyond the server\'s own time', overhead, { budget: '<= 0.5 ms' }));
  stats.print(stats.row('    the same for Node\'s fetch on the five reads (what any client sees here)', plainOverhead,
    { budget: '' }));
  stats.print({
    what: '  connections opened after the first rounds',
    unit: '',
    median: socketsAtEnd - socketsAfterWarmUp,
    budget: '0 (one connection kept)',
    met: socketsAtEnd === socketsAfterWarmUp,
    note: `${rounds * 8} requests`,
  });
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

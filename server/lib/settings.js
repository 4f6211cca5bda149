'use strict';
// Settings of the local backend, kept in <repo>/.state/backend/settings.env.
//
// The file is made on first set-up with random keys and is never committed.
// Format (read by the scripts, the server and the app's build): one
// KEY=VALUE per line, no quotes, no spaces around "=", "#" starts a comment
// line. Generated values are letters and digits only (the Web Push keys:
// base64url, also "-" and "_").
//
// Run as a program: `node lib/settings.js init` creates the file when it is
// missing (and adds any setting a newer version introduced), then prints its
// path; `node lib/settings.js get KEY` prints one value.
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const paths = require('./paths');

const ALNUM = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';

function randomToken(length = 40) {
  // Rejection sampling keeps every character equally likely.
  let out = '';
  while (out.length < length) {
    for (const byte of crypto.randomBytes(length * 2)) {
      if (byte < 248 && out.length < length) out += ALNUM[byte % 62];
    }
  }
  return out;
}

// A P-256 key pair for signing Web Push requests (VAPID), as base64url.
function newVapidPrivateKey() {
  const ecdh = crypto.createECDH('prime256v1');
  ecdh.generateKeys();
  const key = ecdh.getPrivateKey();
  return Buffer.concat([Buffer.alloc(32 - key.length), key]).toString('base64url');
}

function vapidPublicKeyOf(privateKey) {
  const ecdh = crypto.createECDH('prime256v1');
  ecdh.setPrivateKey(Buffer.from(privateKey || '', 'base64url'));
  return ecdh.getPublicKey().toString('base64url');
}

// Settings in file order, with how to make their first value.
const DEFAULTS = [
  ['PARSE_APP_ID', () => randomToken(40), 'application id (X-Parse-Application-Id)'],
  ['PARSE_REST_KEY', () => randomToken(40), 'REST API key (X-Parse-REST-API-Key)'],
  ['PARSE_MASTER_KEY', () => randomToken(40), 'master key: administration only, never in the app'],
  ['PARSE_HOST', () => '127.0.0.1', 'address the server listens on'],
  ['PARSE_PORT', () => '1337', 'port of the server (REST API, files, push relay)'],
  ['PARSE_PROCESSES', () => 'auto', 'Parse Server processes on the one database: a number, or auto for one per core (at most 8); above 1 they sit behind a load balancer (HAProxy) on PARSE_PORT'],
  ['PARSE_PROCESS_BASE_PORT', (s) => String(Number(s.PARSE_PORT) + 1), 'with several processes: the first one\'s own port, the next ones count up from it'],
  ['PARSE_SERVER_URL', (s) => `http://${s.PARSE_HOST}:${s.PARSE_PORT}/parse`, 'the app\'s server URL'],
  ['PUSH_RELAY_URL', (s) => `http://${s.PARSE_HOST}:${s.PARSE_PORT}/relay`, 'push relay for devices (see server/README.md)'],
  ['GEOCODER_URL', (s) => `http://${s.PARSE_HOST}:${s.PARSE_PORT}/geocode`, 'offline address look-up, Nominatim-compatible (see server/README.md)'],
  ['MAPS_LIBRARY_URL', (s) => `http://${s.PARSE_HOST}:${s.PARSE_PORT}/maps-library`, 'where the app loads the maps library from: the local offline stand-in (see server/README.md); empty for the real library'],
  ['MAPS_API_KEY', () => '', 'the real maps library\'s browser key, when it needs one (handed to the app in the configuration)'],
  ['PG_PORT', () => '54329', 'port of the private PostgreSQL cluster (127.0.0.1 only)'],
  ['PG_DATABASE', () => 'guardapp', 'database name'],
  ['PG_USER', () => 'parse', 'database role of the server'],
  ['PG_PASSWORD', () => randomToken(40), 'password of that role'],
  ['MAIL_FROM', () => 'no-reply@guardbooking.localhost', 'sender address of every e-mail'],
  ['SUPPORT_EMAIL', () => 'support@guardbooking.localhost', 'where "supportemail" messages go'],
  ['SMTP_HOST', () => '', 'empty: e-mails go to the outbox; else sent through this SMTP server'],
  ['SMTP_PORT', () => '587', ''],
  ['SMTP_SECURE', () => 'false', 'true for TLS from the start (port 465)'],
  ['SMTP_USER', () => '', ''],
  ['SMTP_PASSWORD', () => '', ''],
  ['STRIPE_API_URL', (s) => `http://${s.PARSE_HOST}:${s.PARSE_PORT}`, 'the card processor\'s API: the local stand-in at /v1 of this server (see server/README.md); https://api.stripe.com for the processor itself'],
  ['STRIPE_SECRET_KEY', () => `sk_test_local${randomToken(32)}`, 'the card processor\'s secret key (backend only); generated for the local stand-in', { fillEmpty: true }],
  ['STRIPE_PUBLISHABLE_KEY', () => `pk_test_local${randomToken(32)}`, 'the card processor\'s publishable key, handed to the app for tokenising cards; generated for the local stand-in'],
  ['COMPLETION_INTERVAL_SECONDS', () => '60', 'how often past events are marked Completed'],
  ['ORDER_FINISH_SECONDS', () => '60', 'an order whose offers or mail the app has not asked for this long after createEvent is finished by the backend'],
  ['CHECK_IN_RADIUS_METRES', () => '150', 'a Guard checks in by position within this many metres of the event\'s place'],
  ['ARRIVAL_CODE_KEY', () => randomToken(40), 'key from which each event\'s arrival code is made (never leaves the machine)'],
  ['SIGN_UPS_PER_ADDRESS', () => '20', 'accounts made in an hour from one caller address (as the balancer saw it)'],
  ['SIGN_UPS_PER_DEVICE', () => '5', 'accounts made in an hour from one device installation (X-Parse-Installation-Id)'],
  ['SIGN_UP_TRUSTED_ADDRESSES', () => '127.0.0.1,::1', 'caller addresses whose sign-ups are not counted: this machine (its app, tests and journeys); empty on a public server'],
  ['UPLOADS_PER_HOUR', () => '30', 'files one user may upload in an hour'],
  ['UPLOAD_MAX_MB', () => '10', 'the largest picture one upload may hold, in MiB'],
  ['UPLOAD_QUOTA_MB', () => '60', 'what one user\'s uploads may take in all, in MiB'],
  ['UNLINKED_UPLOAD_HOURS', () => '24', 'an upload no record links is removed once this many hours old'],
  ['USAGE_LIMITS', () => 'on', 'off only for the benchmarks\' own server: no limits on orders, offer rounds, mails'],
  ['WEB_PUSH_PRIVATE_KEY', () => newVapidPrivateKey(), 'Web Push: the VAPID key that signs pushes to browsers (backend only; base64url)'],
  ['WEB_PUSH_PUBLIC_KEY', (s) => vapidPublicKeyOf(s.WEB_PUSH_PRIVATE_KEY), 'Web Push: its public half, handed to the app in the configuration'],
  ['WEB_PUSH_SUBJECT', (s) => `mailto:${s.MAIL_FROM}`, 'Web Push: whom push services may contact about this sender'],
  ['BALANCER_ADDRESSES', () => '', 'a host of several behind one balancer: the addresses the balancer reaches it from (whose caller address it believes); empty for one machine'],
];

function parse(text) {
  const values = {};
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    const eq = line.indexOf('=');
    if (eq <= 0) continue;
    values[line.slice(0, eq).trim()] = line.slice(eq + 1).trim();
  }
  return values;
}

function read(file = paths.settingsFile) {
  if (!fs.existsSync(file)) {
    throw new Error(`settings file ${file} is missing: run server/scripts/start.sh first`);
  }
  return parse(fs.readFileSync(file, 'utf8'));
}

// Creates the file, or appends settings it lacks; never changes a value,
// but fills one left empty where empty once meant the default (fillEmpty).
function init(file = paths.settingsFile) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const existing = fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
  const values = parse(existing);
  let text = existing;
  if (!existing) {
    text = '# Local backend settings, generated on first set-up. Never commit this file.\n'
      + '# Format: KEY=VALUE, one a line, no quotes.\n';
  }
  let changed = !existing;
  for (const [key, make, help, { fillEmpty = false } = {}] of DEFAULTS) {
    if (key in values && !(fillEmpty && values[key] === '')) continue;
    values[key] = make(values);
    if (key in parse(text)) {
      // An empty value that once meant "the default" gets the default's value.
      text = text.replace(new RegExp(`^${key}=$`, 'm'), `${key}=${values[key]}`);
    } else {
      if (!text.endsWith('\n')) text += '\n';
      text += (help ? `# ${help}\n` : '') + `${key}=${values[key]}\n`;
    }
    changed = true;
  }
  if (changed) {
    fs.writeFileSync(file + '.tmp', text, { mode: 0o600 });
    fs.renameSync(file + '.tmp', file);
  }
  return values;
}

module.exports = { read, init, parse, randomToken, DEFAULTS };

if (require.main === module) {
  const [cmd, key] = process.argv.slice(2);
  if (cmd === 'init') {
    init();
    console.log(paths.settingsFile);
  } else if (cmd === 'get' && key) {
    const values = read();
    if (!(key in values)) process.exit(1);
    console.log(values[key]);
  } else {
    console.error('usage: node lib/settings.js init | get KEY');
    process.exit(2);
  }
}

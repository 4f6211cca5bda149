'use strict';
// No card number, security code, password or token in anything the
// backend writes: its logs (Parse Server's, the processes' own,
// PostgreSQL's) and the database, the mail outbox, the pushes and the
// card processor stand-in's tables included (the session token only in the
// session table).
const { describe, it, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { Client } = require('pg');
const { databaseURI } = require('../lib/runtime');
const h = require('../testing/helpers');
const paths = require('../lib/paths');
const { luhnValid } = require('../lib/cards/cardRules');
const { RedactingLoggerAdapter } = require('../lib/redactingLogger');
const { tokeniseAsDevice } = require('../testing/processor');

after(h.cleanup);

// A Visa-like number that passes the Luhn check, unlike any other here.
function recognisableCardNumber() {
  for (;;) {
    const digits = `4${crypto.randomInt(10 ** 14).toString().padStart(14, '0')}`;
    for (let check = 0; check < 10; check++) if (luhnValid(digits + check)) return digits + check;
  }
}

function filesUnder(dir) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    return entry.isDirectory() ? filesUnder(full) : [full];
  });
}

// The uploaded pictures' bytes are left out (a day's uploads of a busy
// machine outgrow any string); filesHolding searches them in the database.
function databaseDump({ withSessions }) {
  const s = h.settings;
  const args = ['-h', '127.0.0.1', '-p', s.PG_PORT, '-U', s.PG_USER, '-d', s.PG_DATABASE, '--data-only',
    '--exclude-table-data=public.app_files'];
  if (!withSessions) args.push('--exclude-table-data=public."_Session"');
  return execFileSync('/usr/lib/postgresql/15/bin/pg_dump', args, {
    env: { ...process.env, PGPASSWORD: s.PG_PASSWORD }, maxBuffer: 512 * 1024 * 1024,
  }).toString('utf8');
}

// How many uploaded files hold the text, in their bytes or their name.
async function filesHolding(text) {
  const db = new Client({ connectionString: databaseURI(h.settings) });
  await db.connect();
  try {
    const { rows } = await db.query(
      'SELECT count(*)::int AS n FROM app_files WHERE position(convert_to($1, \'UTF8\') in data) > 0 OR strpos(name, $1) > 0', [text]);
    return rows[0].n;
  } finally {
    await db.end();
  }
}

// Every file the backend writes: its logs (the mails and pushes are in the
// database).
function allWrittenFiles() {
  return filesUnder(paths.logsDir).filter((file) => fs.existsSync(file));
}

describe('secrets', () => {
  it('a failing card and the sign-ins leave no secret in logs, mails, pushes or the database', async () => {
    const password = `Pw-${crypto.randomBytes(8).toString('hex')}`;
    const wrongPassword = `Wrong-${crypto.randomBytes(8).toString('hex')}`;
    const email = h.uniqueEmail('secrets');
    const { objectId } = await h.api.call('newclient', { username: email, password, firstName: 'Sec', lastName: 'Ret' });
    h.trackUser(objectId);
    await h.api.raw('POST', '/login', { body: { username: email, password: wrongPassword } });
    await h.api.raw('GET', `/login?username=${encodeURIComponent(email)}&password=${encodeURIComponent(wrongPassword)}`);
    const { sessionToken } = await h.api.login(email, password);

    const number = recognisableCardNumber();
    const spaced = number.replace(/(\d{4})(?=\d)/g, '$1 ');
    const cvc = String(crypto.randomInt(10 ** 7, 10 ** 8));   // 8 digits: refused, so the call fails
    for (const [n, cardnum] of [[0, number], [1, spaced]]) {
      const failing = await h.processApis[n % h.processApis.length].callRaw('updatecreditcard', {
        client: objectId, customer: 'none', cardnum, cardmonth: 12, cardyear: new Date().getUTCFullYear() + 1,
        cardcvc: cvc, name: 'Sec Ret', cardzip: '90012',
      }, { sessionToken });
      assert.notEqual(failing.status, 200, 'the card is refused');
      assert.ok(!JSON.stringify(failing.body).includes(number), 'nor echoed');
    }
    await new Promise((resolve) => setTimeout(resolve, 1000));   // log files are written behind

    const secrets = { 'card number': number, 'spaced card number': spaced, 'security code': cvc, password, 'wrong password': wrongPassword, 'session token': sessionToken,
      'Web Push private key': h.settings.WEB_PUSH_PRIVATE_KEY };
    const files = allWrittenFiles();
    assert.ok(files.some((f) => f.includes(`${path.sep}parse${path.sep}`)), 'Parse Server\'s own logs are searched');
    assert.ok(files.some((f) => f.endsWith('postgres.log')), 'PostgreSQL\'s log is searched');
    for (const file of files) {
      const text = fs.readFileSync(file, 'utf8');
      for (const [what, secret] of Object.entries(secrets)) assert.ok(!text.includes(secret), `${what} in ${file}`);
    }
    const dump = databaseDump({ withSessions: false });
    for (const [what, secret] of Object.entries(secrets)) {
      assert.ok(!dump.includes(secret), `${what} in the database`);
      assert.equal(await filesHolding(secret), 0, `${what} in an uploaded file`);
    }
    assert.ok(databaseDump({ withSessions: true }).includes(sessionToken), 'the session table holds the token');
  });

  it('a card added by token leaves its number and code in no log, file or table', async () => {
    const client = await h.makeClient('secrets-token', { card: false });
    const number = recognisableCardNumber();
    const cvc = String(crypto.randomInt(100, 1000));
    const { status, body: token } = await tokeniseAsDevice({ number, cvc });
    assert.equal(status, 200, JSON.stringify(token));
    const record = await client.call('updatecreditcard', {
      client: client.id, customer: 'none', cardtoken: token.id, name: 'Sec Ret', cardzip: '90012',
    });
    assert.equal(record.sources.data[0].last4, number.slice(-4));
    await new Promise((resolve) => setTimeout(resolve, 1000));   // log files are written behind

    // A three-digit code is found beside its field's name, as a dumped request would show it.
    const codeNamed = new RegExp(`cvc\\W{0,8}${cvc}\\b`, 'i');
    const spaced = number.replace(/(\d{4})(?=\d)/g, '$1 ');
    const check = (text, where) => {
      assert.ok(!text.includes(number) && !text.includes(spaced), `card number in ${where}`);
      assert.ok(!codeNamed.test(text), `security code in ${where}`);
    };
    for (const file of allWrittenFiles()) check(fs.readFileSync(file, 'utf8'), file);
    check(databaseDump({ withSessions: true }), 'the database');
    for (const text of [number, spaced]) assert.equal(await filesHolding(text), 0, 'card number in an uploaded file');
  });

  it('the logger takes secrets out at every level', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'logs-'));
    try {
      const logger = new RedactingLoggerAdapter({ logsFolder: dir, logLevel: 'silly', silent: true });
      const number = recognisableCardNumber();
      const messages = [
        `Failed running cloud function updatecreditcard for user x with:\n  Input: {"cardnum":"${number}","cardcvc":"8642"}`,
        `REQUEST for [GET] /parse/login?username=a%40b.c&password=Hunter22x: {}`,
        `card ${number.replace(/(\d{4})(?=\d)/g, '$1-')} typed into a name`,
      ];
      for (const level of ['error', 'warn', 'info', 'verbose', 'debug', 'silly']) {
        for (const message of messages) {
          logger.log(level, message, { body: { password: 'Hunter22x', cardnum: number }, headers: { 'X-Parse-Session-Token': 'r:tokentoken' } });
        }
      }
      await new Promise((resolve) => setTimeout(resolve, 500));
      const written = filesUnder(dir).map((f) => fs.readFileSync(f, 'utf8')).join('\n');
      assert.ok(written.includes('updatecreditcard'), 'the messages were written');
      for (const secret of [number, '8642', 'Hunter22x', 'r:tokentoken']) assert.ok(!written.includes(secret), secret);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

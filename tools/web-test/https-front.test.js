// The HTTPS front of tools/run.sh --web --https, before the served backend:
// a certificate of the clone's own authority that a client trusting that
// authority accepts for 127.0.0.1 (and one that does not, refuses); the
// app's page, the API and a missing file answered as the backend answers
// them; the authority's certificate at /local-ca.crt; a clean stop.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const https = require('node:https');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');

const url = process.env.WEB_APP_URL;
const root = path.resolve(__dirname, '..', '..');

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function get(address, options = {}) {
  return new Promise((resolve, reject) => {
    https.get(address, options, (answer) => {
      const chunks = [];
      answer.on('data', (chunk) => chunks.push(chunk));
      answer.on('end', () => resolve({ status: answer.statusCode, body: Buffer.concat(chunks).toString() }));
    }).on('error', reject);
  });
}

async function plain(address) {
  const answer = await fetch(address);
  return { status: answer.status, body: await answer.text() };
}

test('the HTTPS front serves the backend under a certificate of the local authority', { timeout: 60000 }, async () => {
  assert.ok(url, 'WEB_APP_URL names the served app');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'https-front-'));
  const front = { process: null };
  try {
    execFileSync(path.join(root, 'tools', 'lib', 'local-certificate.sh'), [dir]);
    for (const key of ['ca.key', 'server.key']) {
      assert.strictEqual(fs.statSync(path.join(dir, key)).mode & 0o077, 0, `${key} is its owner's alone`);
    }
    const port = await freePort();
    front.process = spawn('node', [path.join(root, 'tools', 'lib', 'https-front.js'), String(port),
                                   new URL(url).port, path.join(dir, 'server.key'), path.join(dir, 'server.crt'),
                                   path.join(dir, 'ca.crt')], { stdio: ['ignore', 'pipe', 'inherit'] });
    await new Promise((resolve, reject) => {
      front.process.stdout.on('data', (text) => { if (String(text).includes('https front')) resolve(); });
      front.process.on('exit', () => reject(new Error('the front stopped before it listened')));
    });
    const ca = fs.readFileSync(path.join(dir, 'ca.crt'));
    const at = (file) => `https://127.0.0.1:${port}${file}`;
    const app = new URL(url).pathname;

    await assert.rejects(get(at(app)), /self[- ]signed|unable to verify|certificate/i,
                         'a client that does not trust the authority refuses the certificate');
    for (const file of [app, '/parse/health', `${app}no-such-file.js`]) {
      const through = await get(at(file), { ca });
      const direct = await plain(new URL(file, url).href);
      assert.deepStrictEqual(through, direct, `${file} answers as the backend does`);
    }
    assert.strictEqual((await get(at('/local-ca.crt'), { ca })).body, ca.toString(), "the authority's certificate");

    const stopped = new Promise((resolve) => front.process.on('exit', (code) => resolve(code)));
    front.process.kill('SIGTERM');
    assert.strictEqual(await stopped, 0, 'SIGTERM stops it cleanly');
    front.process = null;
  } finally {
    if (front.process) front.process.kill('SIGKILL');
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

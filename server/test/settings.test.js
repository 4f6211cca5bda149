'use strict';
// The settings file: missing settings are added, given ones kept; a secret
// key left empty by an older file (empty once meant "the stand-in") is
// filled in. No running backend needed.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const settings = require('../lib/settings');

describe('settings file', () => {
  it('adds what is missing, fills an empty card secret key once, and changes nothing else', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'settings-'));
    try {
      const file = path.join(dir, 'settings.env');
      fs.writeFileSync(file, 'PARSE_PORT=9000\n# the processor\nSTRIPE_SECRET_KEY=\nMAPS_API_KEY=\n');
      const first = settings.init(file);
      assert.match(first.STRIPE_SECRET_KEY, /^sk_test_local[A-Za-z0-9]{32}$/);
      assert.match(first.STRIPE_PUBLISHABLE_KEY, /^pk_test_local[A-Za-z0-9]{32}$/);
      assert.equal(first.STRIPE_API_URL, 'http://127.0.0.1:9000');
      assert.equal(first.MAPS_API_KEY, '', 'an empty value that means empty stays');
      // The Web Push key pair: a P-256 private key and its own public point.
      const ecdh = crypto.createECDH('prime256v1');
      ecdh.setPrivateKey(Buffer.from(first.WEB_PUSH_PRIVATE_KEY, 'base64url'));
      assert.equal(Buffer.from(first.WEB_PUSH_PRIVATE_KEY, 'base64url').length, 32);
      assert.equal(first.WEB_PUSH_PUBLIC_KEY, ecdh.getPublicKey().toString('base64url'));
      assert.equal(first.WEB_PUSH_SUBJECT, 'mailto:no-reply@guardbooking.localhost');
      const text = fs.readFileSync(file, 'utf8');
      assert.equal(text.match(/^STRIPE_SECRET_KEY=/gm).length, 1, 'filled in where it stood');
      assert.deepEqual(settings.init(file), first, 'a second run changes nothing');
      assert.deepEqual(settings.read(file), first);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

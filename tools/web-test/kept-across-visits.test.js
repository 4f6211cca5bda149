// What the app keeps in the browser across visits: a Client signed in once
// is signed in again after a reload (the saved login: the login file in the
// documents folder, the password in the credential store), a file written
// in the documents folder and the installation's id are there again, and nothing the browser stores
// holds the password in clear text (every IndexedDB database read back in
// the page, bytes decoded as text, and the page's other storage).
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { phones, phoneName, settleOn, demoAccount, screenshot, inBrowser, startOn } = require('./phone');

const kStartMs = 60000;
const kHomeMs = 30000;

// Every record of every IndexedDB database of the page's origin, as text:
// strings as they are, bytes as UTF-8 and as Latin-1, a CryptoKey as what
// the browser says of it.
function everythingStored(page) {
  return page.evaluate(async () => {
    const request = (r) => new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const bytesAsText = (bytes) => `${new TextDecoder().decode(bytes)} ${String.fromCharCode(...bytes)}`;
    const asText = (value) => {
      if (value === null || value === undefined) return '';
      if (typeof value === 'string') return value;
      if (typeof value !== 'object') return String(value);
      if (value instanceof CryptoKey) {
        return `CryptoKey ${value.type} ${value.algorithm.name} extractable=${value.extractable} ${value.usages}`;
      }
      if (value instanceof ArrayBuffer) return bytesAsText(new Uint8Array(value));
      if (ArrayBuffer.isView(value)) return bytesAsText(new Uint8Array(value.buffer, value.byteOffset, value.byteLength));
      if (value instanceof Date) return value.toISOString();
      return Object.entries(value).map(([name, inner]) => `${name}: ${asText(inner)}`).join('\n');
    };
    const records = [];
    for (const { name } of await indexedDB.databases()) {
      const db = await request(indexedDB.open(name));
      for (const store of db.objectStoreNames) {
        const transaction = db.transaction(store, 'readonly');
        const keys = await request(transaction.objectStore(store).getAllKeys());
        const values = await request(transaction.objectStore(store).getAll());
        keys.forEach((key, i) => records.push({ database: name, store, key: String(key), text: asText(values[i]) }));
      }
      db.close();
    }
    const other = [];
    for (const area of [localStorage, sessionStorage]) {
      for (let i = 0; i < area.length; ++i) other.push(`${area.key(i)}=${area.getItem(area.key(i))}`);
    }
    records.push({ database: 'localStorage and sessionStorage', store: '', key: '', text: other.join('\n') });
    return records;
  });
}

// Waits until the browser's storage holds the documents folder's file and
// a saved secret for the account (both are written a moment after the
// change).
async function keptFor(page, file, account) {
  await page.waitForFunction(async (file, account) => {
    const open = (name) => new Promise((resolve, reject) => {
      const r = indexedDB.open(name);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const has = async (name, store, key) => {
      if (!(await indexedDB.databases()).some((db) => db.name === name)) return false;
      const db = await open(name);
      try {
        if (!db.objectStoreNames.contains(store)) return false;
        return await new Promise((resolve) => {
          const r = db.transaction(store, 'readonly').objectStore(store).getKey(key);
          r.onsuccess = () => resolve(r.result !== undefined);
          r.onerror = () => resolve(false);
        });
      } finally {
        db.close();
      }
    };
    return await has('/documents', 'FILE_DATA', file) && await has('guardapp-credentials', 'secrets', account);
  }, { timeout: 10000, polling: 250 }, file, account);
}

for (const phone of phones) {
  test(`on a ${phoneName(phone)} phone a Client signed in once is signed in again after a reload, with the documents kept and no clear-text password stored`,
       { timeout: 240000 }, async () => {
    const client = demoAccount('Client');
    await inBrowser(async (browser, seen) => {
      const page = await startOn(browser, phone, seen);
      assert.strictEqual(await page.evaluate((c) => window.guardappDev.signIn(c.email, c.password), client), true,
                         'the development build signs in from the welcome menu');
      await settleOn(page, 'showevents', kHomeMs);
      await page.evaluate(() => Module.FS.writeFile('/documents/visit-note.txt', 'kept across visits'));
      const installation = () => page.evaluate(() => Module.FS.readFile('/documents/installation-id', { encoding: 'utf8' }).trim());
      const firstId = await installation();
      assert.match(firstId, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/, 'a lower-case UUID');
      await keptFor(page, '/documents/settings.dat', client.email);
      await keptFor(page, '/documents/visit-note.txt', client.email);

      const stored = await everythingStored(page);
      const holding = stored.filter((record) => record.text.includes(client.password) || record.key.includes(client.password));
      assert.deepStrictEqual(holding.map((r) => `${r.database}/${r.store}/${r.key}`), [],
                             'no stored record holds the password in clear text');
      const secret = stored.find((r) => r.database === 'guardapp-credentials' && r.store === 'secrets' && r.key === client.email);
      assert.match(secret.text, /^iv: .*\nciphertext: /s, 'the saved password is kept as ciphertext and iv only');
      const keys = stored.filter((r) => r.database === 'guardapp-credentials' && r.store === 'key');
      assert.deepStrictEqual(keys.map((r) => r.text), ['CryptoKey secret AES-GCM extractable=false encrypt,decrypt'],
                             'the key is a non-extractable AES-GCM CryptoKey');
      const loginFile = stored.find((r) => r.database === '/documents' && r.key === '/documents/settings.dat');
      assert.match(loginFile.text, new RegExp(client.email.replace(/[.]/g, '\\.')), 'the login file names the account');

      // The next visit: the saved login signs the Client in by itself.
      await page.reload({ waitUntil: 'load' });
      await settleOn(page, 'showevents', kStartMs + kHomeMs);
      await screenshot(page, `signed-in-after-reload-${phoneName(phone)}`);
      assert.strictEqual(await page.evaluate(() => Module.FS.readFile('/documents/visit-note.txt', { encoding: 'utf8' })),
                         'kept across visits', 'the file written before the reload is there again');
      assert.strictEqual(await installation(), firstId, 'the installation keeps its id');

      assert.deepStrictEqual(seen.filter((line) => line.includes(client.password)), [], 'the page never logs the password');
    });
  });
}

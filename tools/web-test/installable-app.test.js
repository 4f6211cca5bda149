// The installable app: its manifest as the browser reads it (no errors, the
// app's names, standalone, portrait, the dark colours) and every icon it
// names loading at its stated size; once its service worker keeps the
// shell (and nothing of the API), the app starts with no network on both phone sizes and shows the
// connection error. Pictures go to build/web/screenshots/.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { phones, phoneName, phonePage, screenshot, inBrowser, startOn } = require('./phone');

const url = process.env.WEB_APP_URL;
const kStartMs = 60000;

test('the page links a manifest the browser reads without errors, and its icons load at their sizes',
     { timeout: 120000 }, async () => {
  await inBrowser(async (browser) => {
    const page = await phonePage(browser, phones[0], []);
    await page.goto(url, { waitUntil: 'load' });
    const cdp = await page.createCDPSession();
    const read = await cdp.send('Page.getAppManifest');
    assert.deepStrictEqual(read.errors, [], 'the browser reads the manifest without errors');
    assert.strictEqual(new URL(read.url).pathname, new URL('manifest.webmanifest', url).pathname);
    const manifest = JSON.parse(read.data);
    assert.strictEqual(manifest.name, 'Orvik Security');
    assert.strictEqual(manifest.short_name, 'Orvik');
    assert.strictEqual(manifest.display, 'standalone');
    assert.strictEqual(manifest.orientation, 'portrait');
    assert.strictEqual(manifest.theme_color, '#0e1018');
    assert.strictEqual(manifest.background_color, '#0e1018');
    assert.strictEqual(new URL(manifest.start_url, read.url).href, url);
    assert.strictEqual(await page.$eval('meta[name="theme-color"]', (meta) => meta.content), manifest.theme_color,
                       "the page's status-bar colour is the manifest's");

    const sizes = new Set(manifest.icons.map((icon) => icon.sizes));
    assert.ok(sizes.has('192x192') && sizes.has('512x512'), 'icons of 192 and 512 pixels');
    assert.ok(manifest.icons.some((icon) => (icon.purpose || '').includes('maskable')), 'a maskable icon');
    const icons = [...manifest.icons.map((icon) => ({ src: new URL(icon.src, read.url).href, sizes: icon.sizes })),
                   { src: await page.$eval('link[rel="apple-touch-icon"]', (link) => link.href), sizes: '180x180' }];
    for (const icon of icons) {
      const loaded = await page.evaluate((src) => new Promise((resolve) => {
        const image = new Image();
        image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
        image.onerror = () => resolve('did not load');
        image.src = src;
      }), icon.src);
      assert.strictEqual(loaded, icon.sizes, `${icon.src} loads at ${icon.sizes}`);
    }
  }, { errorsChecked: false });
});

for (const phone of phones) {
  const name = phoneName(phone);
  test(`on a ${name} phone the app kept by its service worker starts offline and shows the connection error`,
       { timeout: 180000 }, async () => {
    await inBrowser(async (browser, seen) => {
      const page = await startOn(browser, phone, seen);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
      const kept = await page.evaluate(async () => {
        const addresses = [];
        for (const name of await caches.keys()) {
          for (const request of await (await caches.open(name)).keys()) addresses.push(request.url);
        }
        return addresses;
      });
      const app = new URL(url).pathname;
      assert.deepStrictEqual(kept.filter((address) => !new URL(address).pathname.startsWith(app)), [],
                             "only the app's own files are kept, never the API's answers");
      assert.ok(kept.includes(new URL('guardapp.wasm', url).href), "the app's code is kept");

      await page.setOfflineMode(true);
      const fromNetwork = [];
      page.on('response', (answer) => {
        if (!answer.fromServiceWorker() && !answer.fromCache()) fromNetwork.push(answer.url());
      });
      await page.reload({ waitUntil: 'load' });
      assert.strictEqual(await page.evaluate(async () => {
        try {
          await fetch('/parse/health', { cache: 'no-store' });
          return 'reached';
        } catch (error) {
          return 'unreachable';
        }
      }), 'unreachable', 'the page has no network');

      await page.waitForSelector('.alert', { timeout: kStartMs });
      // The alert's picture, once what is behind it has been drawn.
      await new Promise((resolve) => setTimeout(resolve, 1000));
      await screenshot(page, `offline-start-${name}`);
      // The intro plays from the kept copy (no "Error!" of the video): the
      // one alert is the connection error.
      const alerts = await page.$$eval('.alert', (boxes) => boxes.map((box) => ({
        title: box.querySelector('h2').textContent,
        text: box.textContent,
        buttons: [...box.querySelectorAll('button')].map((button) => button.textContent),
      })));
      assert.deepStrictEqual(alerts.map((alert) => alert.title), ['Connection Error']);
      assert.ok(alerts[0].text.includes('Network error, please check you Internet connection and Retry'), alerts[0].text);
      assert.deepStrictEqual(alerts[0].buttons, ['RETRY', 'CANCEL']);
      assert.deepStrictEqual(fromNetwork.filter((address) => address.startsWith(url)), [],
                             "the app's files came from its service worker");
    });
  });
}

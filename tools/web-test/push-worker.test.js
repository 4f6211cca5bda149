// The service worker's side of push: a Web Push message that comes while no
// page of the app is shown becomes a notification with the app's own title
// and text for its kind, none while a page is shown (its relay has the
// push); a tapped notification the worker hands to an open page reaches the
// app as its alert. The push is handed to the worker through the DevTools
// protocol, as the browser's push service would.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { Client } = require('../../server/node_modules/pg');
const h = require('../../server/testing/helpers');
const { databaseURI } = require('../../server/lib/runtime');
const { phones, phonePage, settleOn, inBrowser, startOn } = require('./phone');

const url = process.env.WEB_APP_URL;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The notifications the worker shows, read from a page in its scope.
function shownNotifications(page) {
  return page.evaluate(() => navigator.serviceWorker.ready
    .then((registration) => registration.getNotifications())
    .then((list) => list.map((n) => ({ title: n.title, body: n.body, tag: n.tag, data: n.data }))));
}

test('a push while the app is away is a notification in its words, and a tap reaches the app', { timeout: 180000 }, async () => {
  assert.ok(url, 'WEB_APP_URL names the served app');
  const origin = new URL(url).origin;
  await inBrowser(async (browser, seen) => {
    await browser.defaultBrowserContext().overridePermissions(origin, ['notifications']);
    let page = await startOn(browser, phones[0], seen);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));

    // The worker's registration, as the browser's DevTools see it.
    const devtools = await page.target().createCDPSession();
    const registrations = new Map();
    devtools.on('ServiceWorker.workerRegistrationUpdated', ({ registrations: list }) => {
      for (const r of list) if (!r.isDeleted) registrations.set(r.scopeURL, r.registrationId);
    });
    await devtools.send('ServiceWorker.enable');
    const scope = new URL('.', url).href;
    for (let i = 0; i < 40 && !registrations.has(scope); i++) await sleep(100);
    assert.ok(registrations.has(scope), `a worker registered for ${scope}`);
    const deliver = (message) => devtools.send('ServiceWorker.deliverPushMessage', {
      origin, registrationId: registrations.get(scope), data: JSON.stringify(message),
    });

    // A page of the app is shown: its relay has the push, nothing is shown.
    await deliver({ seq: 6, data: { custom: 'newjob', title: 'Job Notification', alert: 'A new job has been posted: there' } });
    await sleep(1000);
    assert.deepStrictEqual(await shownNotifications(page), [], 'nothing while the app is shown');

    // No page of the app: the worker shows it, in the app's own words.
    const away = await browser.newPage();
    await away.goto('about:blank');
    const awaySession = await away.target().createCDPSession();
    await awaySession.send('ServiceWorker.enable');
    await page.close();
    const cases = [
      [{ seq: 7, data: { custom: 'newjob', eventId: 'e7', alert: 'A new job has been posted: 200 N Spring St' } },
        { title: 'Job Notification', body: 'A new job has been posted', tag: 'push-7' }],
      [{ seq: 8, data: { custom: 'cancelledjob' } },
        { title: 'Job Cancellation', body: 'A job you were scheduled for has been cancelled', tag: 'push-8' }],
      [{ seq: 9, data: { custom: 'guardapprove' } },
        { title: 'Approved!', body: 'Congratulations, you have been approved, you can now accept any jobs available.', tag: 'push-9' }],
    ];
    for (const [message] of cases) {
      await awaySession.send('ServiceWorker.deliverPushMessage', {
        origin, registrationId: registrations.get(scope), data: JSON.stringify(message),
      });
    }
    await sleep(1000);

    page = await phonePage(browser, phones[0], seen);
    await page.goto(url, { waitUntil: 'load' });
    const shown = (await shownNotifications(page)).sort((a, b) => a.tag.localeCompare(b.tag));
    assert.deepStrictEqual(shown.map(({ title, body, tag }) => ({ title, body, tag })), cases.map(([, expected]) => expected));
    assert.deepStrictEqual(shown[0].data, { seq: 7, data: cases[0][0].data, alert: cases[0][0].data.alert },
      'a tap hands over the push as it came');
    await settleOn(page, 'menu', 60000);

    // The worker hands a tap to the open page: the app raises its alert.
    const worker = await (await browser.waitForTarget((t) => t.type() === 'service_worker')).worker();
    await worker.evaluate(() => self.clients.matchAll({ type: 'window' }).then((pages) => pages.forEach((p) =>
      p.postMessage({ notificationTapped: { seq: 0, data: { custom: 'cancelledjob' }, alert: '' } }))));
    await page.waitForSelector('.alert', { timeout: 30000 });
    const titles = await page.$$eval('.alert h2', (heads) => heads.map((head) => head.textContent));
    assert.deepStrictEqual(titles, ['Job Cancellation']);
  });
});

// The browser's push service is not reachable from here: the page's
// PushManager answers as a push service would, and the test sees what the
// page asks of it and hands to the backend.
test('a signed-in app subscribes the browser with the backend\'s key and hands the subscription in', { timeout: 180000 }, async () => {
  assert.ok(url, 'WEB_APP_URL names the served app');
  const origin = new URL(url).origin;
  const database = new Client({ connectionString: databaseURI(h.settings) });
  await database.connect();
  await inBrowser(async (browser, seen) => {
    await browser.defaultBrowserContext().overridePermissions(origin, ['notifications']);
    const page = await phonePage(browser, phones[1], seen);
    await page.evaluateOnNewDocument(() => {
      window.askedPushService = [];
      PushManager.prototype.getSubscription = () => Promise.resolve(null);
      PushManager.prototype.subscribe = (options) => {
        window.askedPushService.push({ userVisibleOnly: options.userVisibleOnly,
          key: btoa(String.fromCharCode(...new Uint8Array(options.applicationServerKey))) });
        const json = { endpoint: 'https://push.example.test/send/abc', expirationTime: null,
          keys: { p256dh: 'BOr3ak6M0XdPzWnLgqwmT1yN-8kt-ZXm1Yy8qkQeZCk2vLpK7cS3RzT0xgH0Cq5F8sF0Jr9oC1xHgl3vM5Q2Jd4', auth: 'c2VjcmV0LWF1dGgtMTIzNA' } };
        return Promise.resolve({ endpoint: json.endpoint, options, toJSON: () => json, unsubscribe: () => Promise.resolve(true) });
      };
    });
    const guard = await h.makeGuard({ tag: 'webpushguard' });
    await page.goto(url, { waitUntil: 'load' });
    await settleOn(page, 'menu', 60000);
    assert.ok(await page.evaluate((g) => window.guardappDev.signIn(g.email, g.password), guard));
    const end = Date.now() + 40000;
    while (!seen.some((line) => /^web push: /.test(line)) && Date.now() < end) await sleep(200);
    assert.ok(seen.includes('web push: subscribed'), 'the page says it subscribed');

    const [asked] = await page.evaluate(() => window.askedPushService);
    assert.deepStrictEqual(asked, { userVisibleOnly: true, key: Buffer.from(h.settings.WEB_PUSH_PUBLIC_KEY, 'base64url').toString('base64') });
    const [installation] = await h.findMaster('_Installation', { user: guard.pointer });
    const { rows } = await database.query('SELECT subscription FROM app_web_push_subscriptions WHERE device_token = $1',
      [installation.deviceToken]);
    assert.deepStrictEqual(rows.map((row) => row.subscription.endpoint), ['https://push.example.test/send/abc'],
      'the backend has it for the page\'s device token');
    await database.query('DELETE FROM app_web_push_subscriptions WHERE device_token = $1', [installation.deviceToken]);
  }, {
    after: async () => {
      await database.end();
      await h.cleanup();
    },
  });
});

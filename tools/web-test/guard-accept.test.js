// A Guard in the browser takes a job from its "newjob" push: an approved
// Guard signed in on a phone's screen, a Client orders an event near its
// home through the backend, the push reaches the page through the relay,
// the Guard opens the job from the alert's VIEW and accepts it, and the job
// is among its accepted jobs. A push that comes while the page is hidden
// reaches the app when it is shown again. Pictures of each step go to
// build/web/screenshots/.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('../../server/testing/helpers');
const { phones, phoneName, phonePage, settleOn, tapId, screenshot, inBrowser } = require('./phone');

const url = process.env.WEB_APP_URL;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, check, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${ms} ms for ${what}`);
    await sleep(250);
  }
}

// The alerts the page shows: title, text and buttons.
function alertsOf(page) {
  return page.$$eval('.alert', (boxes) => boxes.map((box) => ({
    title: box.querySelector('h2').textContent,
    text: box.querySelector('p') ? box.querySelector('p').textContent : '',
    buttons: [...box.querySelectorAll('button')].map((button) => button.textContent),
  })));
}

// The texts of the page's accessible mirror.
function mirroredTexts(page) {
  return page.$$eval('#page-mirror .mirrored', (entries) => entries.map((entry) => entry.textContent));
}

// A fresh approved Guard, signed in in the page on its jobs list, once its
// device is registered with the backend (a push reaches only a registered
// device).
async function signedInGuard(page) {
  const guard = await h.makeGuard({ tag: 'webguard', at: h.NEAR });
  await page.goto(url, { waitUntil: 'load' });
  await settleOn(page, 'menu', 60000);
  assert.ok(await page.evaluate((g) => window.guardappDev.signIn(g.email, g.password), guard));
  await settleOn(page, 'showjobs', 60000);
  await until('the page\'s device installation', async () =>
    (await h.findMaster('_Installation', { user: guard.pointer })).some((i) => i.deviceToken), 30000);
  return guard;
}

// A Client's order of an event near the Guards, offered as the app offers it.
async function orderNearby(client) {
  const params = h.eventParams(client, { start: h.startIn(72) });
  const event = await h.createEvent(client, { start: params.eventSeconds * 1000 });
  const result = await client.call('getClosestGuards', h.offerParams({ ...params, ...event }));
  assert.ok(result.offered >= 1, 'offered to the Guard at least');
  return event;
}

const hide = () => {
  Object.defineProperty(document, 'hidden', { value: true, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
};
const show = () => {
  Object.defineProperty(document, 'hidden', { value: false, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
};

test.before(() => h.retireStaleTestGuards());
test.after(() => h.cleanup());

for (const phone of phones) {
  test(`a Guard accepts a job after its "newjob" push (${phoneName(phone)})`, { timeout: 240000 }, async () => {
    const client = await h.makeClient('webclient');
    let page;
    const shot = (step) => screenshot(page, `guard-accept-${phoneName(phone)}-${step}`);
    await inBrowser(async (browser, seen) => {
      page = await phonePage(browser, phone, seen);
      const guard = await signedInGuard(page);
      await shot('1-jobs');

      const event = await orderNearby(client);
      await page.waitForSelector('.alert', { timeout: 30000 });
      const [alert] = await alertsOf(page);
      assert.strictEqual(alert.title, 'Job Notification');
      assert.deepStrictEqual(alert.buttons, ['OK', 'VIEW']);
      assert.match(alert.text, /200 N Spring St, Los Angeles/, 'the alert names the job');
      await shot('2-push');

      // VIEW opens the job.
      const view = (await page.$$('.alert button'))[1];
      const box = await view.boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await settleOn(page, 'jobdetails', 30000);
      await shot('3-job');

      // Back on the list, the Guard accepts it.
      await tapId(page, 'back');
      await settleOn(page, 'showjobs', 30000);
      await shot('4-offered');
      // A list read again just then (the badge's reset) may put a new
      // button where the tap landed: the Guard taps once more, as a person
      // would, when the accepted list has not come.
      await tapId(page, 'accept');
      try {
        await settleOn(page, 'accepted', 20000);
      } catch {
        await tapId(page, 'accept');
        await settleOn(page, 'accepted', 60000);
      }
      await until('the job on the accepted list', async () =>
        (await mirroredTexts(page)).some((text) => text.includes('200 N Spring St')), 15000);
      await shot('5-accepted');
      const [offer] = await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', event.objectId), guard: guard.pointer });
      assert.strictEqual(offer && offer.answer, 'Accepted', 'the backend has the Guard on the job');
    });
  });
}

test('a push that comes while the page is hidden reaches the app when it is shown again', { timeout: 240000 }, async () => {
  const client = await h.makeClient('webclient');
  const phone = phones[1];
  let page;
  await inBrowser(async (browser, seen) => {
    page = await phonePage(browser, phone, seen);
    await signedInGuard(page);
    await page.evaluate(hide);
    await orderNearby(client);
    await sleep(3000);
    assert.deepStrictEqual(await alertsOf(page), [], 'nothing reaches a hidden page');

    await page.evaluate(show);
    await page.waitForSelector('.alert', { timeout: 30000 });
    const titles = (await alertsOf(page)).map((alert) => alert.title);
    assert.ok(titles.includes('Job Notification'), `the push's alert among ${JSON.stringify(titles)}`);
    await screenshot(page, `guard-accept-${phoneName(phone)}-after-hidden`);
  });
});

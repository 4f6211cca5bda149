// The page's life as the app's: a signed-in Client's page hidden and shown
// again (visibilitychange), or left and come back to (pagehide/pageshow, as
// from the back-forward cache), is a suspend and a resume, after which the
// app asks the backend again (the resume chain, starting with the
// configuration) and stays on its home screen. The address's query is what
// the app is launched with: ?notification=JSON starts it as that
// notification would.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { phones, phonePage, settleOn, demoAccount, inBrowser, startOn } = require('./phone');

const url = process.env.WEB_APP_URL;

const ways = [
  {
    name: 'hidden and shown again',
    leave: () => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    },
    come: () => {
      Object.defineProperty(document, 'hidden', { value: false, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    },
  },
  {
    name: 'left and come back to',
    leave: () => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })),
    come: () => window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true })),
  },
];

test('a page hidden or left and then shown again suspends and resumes the app', { timeout: 180000 }, async () => {
  const client = demoAccount('Client');
  await inBrowser(async (browser, seen) => {
    const configAsked = () => seen.filter((line) => /backend > GET \/classes\/orvikconfig/.test(line)).length;
    const page = await startOn(browser, phones[1], seen);
    assert.ok(await page.evaluate((c) => window.guardappDev.signIn(c.email, c.password), client));
    await settleOn(page, 'showevents', 30000);
    for (const way of ways) {
      const before = configAsked();
      await page.evaluate(way.leave);
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.strictEqual(configAsked(), before, `${way.name}: nothing is asked while suspended`);
      await page.evaluate(way.come);
      const until = Date.now() + 15000;
      while (configAsked() === before && Date.now() < until) await new Promise((resolve) => setTimeout(resolve, 100));
      assert.strictEqual(configAsked(), before + 1, `${way.name}: the resume asks for the configuration again`);
      await settleOn(page, 'showevents', 30000);
    }
  }, { withheld: [client.password] });
});

test("the address's ?notification= starts the app as that notification would", { timeout: 180000 }, async () => {
  const cases = [
    { query: `?notification=${encodeURIComponent('{"custom":"newjob"}')}`,
      alerts: [{ title: 'Job Notification', text: 'A new job has been posted', buttons: ['OK'] }] },
    { query: `?notification=${encodeURIComponent('{"data":"{\\"custom\\":\\"cancelledjob\\"}"}')}`,
      alerts: [{ title: 'Job Cancellation', text: 'A job you were scheduled for has been cancelled', buttons: ['OK'] }] },
    { query: `?notification=${encodeURIComponent('{not json')}`, alerts: [] },
  ];
  await inBrowser(async (browser, seen) => {
    for (const { query, alerts } of cases) {
      const page = await phonePage(browser, phones[0], seen);
      await page.goto(new URL(query, url).href, { waitUntil: 'load' });
      if (alerts.length) await page.waitForSelector('.alert', { timeout: 60000 });
      else await settleOn(page, 'menu', 60000);
      const shown = await page.$$eval('.alert', (boxes) => boxes.map((box) => ({
        title: box.querySelector('h2').textContent,
        text: box.querySelector('p') ? box.querySelector('p').textContent : '',
        buttons: [...box.querySelectorAll('button')].map((button) => button.textContent),
      })));
      assert.deepStrictEqual(shown, alerts, query);
      await page.close();
    }
  }, { errorsChecked: false });
});

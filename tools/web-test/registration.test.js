// Registering on a phone through the page's own text fields: each field is
// of its kind, the return key goes from each field to the next, the form
// lifts while the phone's keyboard would cover the lower fields and comes
// back down when the last one is submitted, which checks the form and shows
// the consent box; TERMS there opens the terms. In a desktop browser, with
// no keyboard on the screen, the form stays put. No account is created.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { phones, phoneName, settleOn, tapId, shownField, screenshot, inBrowser, startOn } = require('./phone');

const url = process.env.WEB_APP_URL;
const kLiftUnits = 100;  // how far the form rises for the keyboard

const fields = [
  { placeholder: 'First Name', type: 'text', inputmode: 'text', enterkeyhint: 'next', typed: 'Ada' },
  { placeholder: 'Last Name', type: 'text', inputmode: 'text', enterkeyhint: 'next', typed: 'Lovelace' },
  { placeholder: 'Email Address', type: 'email', inputmode: 'email', enterkeyhint: 'next',
    typed: 'ada.web@example.com' },
  { placeholder: 'Password', type: 'password', inputmode: 'text', enterkeyhint: 'next', typed: 'analytical1' },
  { placeholder: 'Mobile Number', type: 'tel', inputmode: 'tel', enterkeyhint: 'go', typed: '2135550123' },
];

function topOf(page, element) {
  return page.evaluate((e) => e.getBoundingClientRect().top, element);
}

for (const phone of phones) {
  const name = phoneName(phone);
  test(`on a ${name} phone a Client fills the registration form with the keyboard and reaches the terms`,
       { timeout: 180000 }, async () => {
    await inBrowser(async (browser, seen) => {
      const page = await startOn(browser, phone, seen);
      await tapId(page, 'registerclient');
      await settleOn(page, 'registerclient', 15000);

      const elements = [];
      for (const field of fields) elements.push(await shownField(page, field.placeholder));
      const kinds = await page.evaluate((...all) => all.map((e) => ({
        type: e.type, inputmode: e.getAttribute('inputmode'), enterkeyhint: e.getAttribute('enterkeyhint'),
      })), ...elements);
      assert.deepStrictEqual(kinds, fields.map(({ type, inputmode, enterkeyhint }) => ({ type, inputmode,
                                                                                          enterkeyhint })));
      await screenshot(page, `registerclient-${name}`);

      const unit = phone.width / 320;  // CSS pixels per content unit: the content fills the width
      const emailTop = await topOf(page, elements[2]);
      const first = await page.evaluate((e) => {
        const r = e.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      }, elements[0]);
      await page.touchscreen.tap(first.x, first.y);
      for (let i = 0; i < fields.length; ++i) {
        await page.waitForFunction((e) => document.activeElement === e, { timeout: 5000 }, elements[i]);
        await page.keyboard.type(fields[i].typed);
        if (i === 2) {
          // The e-mail's editing began with a keyboard on the screen: the form rose.
          await page.waitForFunction((e, top) => Math.abs(e.getBoundingClientRect().top - top) < 1,
                                     { timeout: 3000, polling: 50 }, elements[2], emailTop - kLiftUnits * unit);
          await screenshot(page, `registerclient-lifted-${name}`);
        }
        if (i + 1 < fields.length) await page.keyboard.press('Enter');
      }
      const typed = await page.evaluate((...all) => all.map((e) => e.value), ...elements);
      assert.deepStrictEqual(typed, fields.map((f) => f.typed));

      // Return in the last field submits: the form is checked and the consent box shows.
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.guardappDev.find('consent-terms') !== null,
                                 { timeout: 10000, polling: 100 });
      assert.strictEqual(await page.evaluate(() => document.activeElement.classList.contains('app-input')), false,
                         'the keyboard is dropped');
      // The fields are hidden under the consent box from its first frame.
      await page.waitForFunction((...all) => all.every((e) => e.style.display === 'none'),
                                 { timeout: 2000, polling: 'raf' }, ...elements);
      await new Promise((resolve) => setTimeout(resolve, 500));
      await screenshot(page, `registerclient-consent-${name}`);

      const consentButtons = () => page.evaluate(() =>
        [...document.querySelectorAll('#page-mirror button')].map((b) => b.textContent));
      await page.waitForFunction(() => [...document.querySelectorAll('#page-mirror button')]
        .some((b) => b.textContent === 'Terms'), { timeout: 5000, polling: 100 });
      for (const button of ['Okay', 'Cancel', 'Terms']) {
        assert.ok((await consentButtons()).includes(button), `the consent box's ${button} is read`);
      }
      await tapId(page, 'consent-terms');
      // The terms slide in over the consent box: its buttons can no longer be reached.
      await page.waitForFunction(() => ![...document.querySelectorAll('#page-mirror button')]
        .some((b) => b.textContent === 'Terms'), { timeout: 10000, polling: 100 });
      await new Promise((resolve) => setTimeout(resolve, 1000));
      await screenshot(page, `terms-${name}`);
    });
  });
}

test('in a desktop browser, without a keyboard on the screen, the form stays where it is while a field is edited',
     { timeout: 150000 }, async () => {
  await inBrowser(async (browser, seen) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 480, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false });
    page.on('pageerror', (error) => seen.push(`page error: ${error.message}`));
    await page.goto(url, { waitUntil: 'load' });
    await settleOn(page, 'menu', 60000);
    const at = await page.evaluate(() => window.guardappDev.find('registerclient'));
    await page.mouse.click(at.x, at.y);
    await settleOn(page, 'registerclient', 15000);
    const email = await shownField(page, 'Email Address');
    const before = await topOf(page, email);
    await email.click();
    await page.waitForFunction((e) => document.activeElement === e, { timeout: 5000 }, email);
    await page.keyboard.type('ada.web@example.com');
    await new Promise((resolve) => setTimeout(resolve, 600));  // longer than the lift would take
    assert.strictEqual(await topOf(page, email), before);
  });
});

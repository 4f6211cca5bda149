// Signing in on a phone through the page's own text fields: the fields are
// real inputs of the right kinds over the canvas, take a finger's tap and
// typing, the return key goes from the e-mail to the password and from there
// signs in; a Client reaches its home screen, an approved Guard its jobs.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { phones, phoneName, settleOn, tapId, shownField, demoAccount, screenshot, inBrowser, startOn } =
  require('./phone');

for (const phone of phones) {
  const name = phoneName(phone);
  test(`on a ${name} phone a Client signs in through the text fields and reaches its events`,
       { timeout: 180000 }, async () => {
    const client = demoAccount('Client with a card');
    await inBrowser(async (browser, seen) => {
      const page = await startOn(browser, phone, seen);
      await tapId(page, 'signin');
      await settleOn(page, 'signin', 15000);

      const email = await shownField(page, 'Email Address');
      const password = await shownField(page, 'Password');
      const kinds = await page.evaluate((e, p) => [e, p].map((element) => ({
        type: element.type,
        inputmode: element.getAttribute('inputmode'),
        enterkeyhint: element.getAttribute('enterkeyhint'),
      })), email, password);
      assert.deepStrictEqual(kinds, [
        { type: 'email', inputmode: 'email', enterkeyhint: 'next' },
        { type: 'password', inputmode: 'text', enterkeyhint: 'go' },
      ]);

      // Both stand inside the sign-in box, centred across the screen, one
      // under the other, and at the same width.
      const boxes = await page.evaluate((e, p) => [e, p].map((element) => {
        const r = element.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
      }), email, password);
      for (const box of boxes) {
        assert.ok(Math.abs(box.left + box.width / 2 - phone.width / 2) < 1, `centred: ${JSON.stringify(box)}`);
        assert.ok(box.width > phone.width / 2 && box.width < phone.width, `a field's width: ${box.width}`);
        assert.ok(box.height > 20 && box.height < 60, `a field's height: ${box.height}`);
      }
      assert.ok(boxes[1].top > boxes[0].top + boxes[0].height, 'the password under the e-mail');
      await screenshot(page, `signin-fields-${name}`);

      // A finger on a field gives it the keyboard; from one field straight
      // to the other the keyboard stays, though the first one's end drops it.
      const tapField = async (box) => {
        await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
      };
      const focusStays = async (element) => {
        await page.waitForFunction((e) => document.activeElement === e, { timeout: 5000 }, element);
        await new Promise((resolve) => setTimeout(resolve, 300));  // the app has heard the hand-over
        assert.ok(await page.evaluate((e) => document.activeElement === e, element), 'the focus stays');
      };
      await tapField(boxes[0]);
      await focusStays(email);
      await page.keyboard.type(client.username);
      await tapField(boxes[1]);
      await focusStays(password);
      await tapField(boxes[0]);
      await focusStays(email);
      // Return goes on to the password...
      await page.keyboard.press('Enter');
      await focusStays(password);
      await page.keyboard.type(client.password);
      assert.strictEqual(await page.evaluate((e) => e.value, email), client.username);
      await screenshot(page, `signin-typed-${name}`);
      // ...and from there signs in, as DONE does.
      await page.keyboard.press('Enter');
      await settleOn(page, 'showevents', 60000);
      await screenshot(page, `showevents-${name}`);
      assert.deepStrictEqual(await page.evaluate(() =>
        [...document.querySelectorAll('.app-input')].filter((e) => e.style.display !== 'none').length), 0,
      'no field of the sign-in screen is left on the home screen');

      // The side menu's SUPPORT, pressed as a screen reader does: its
      // message box is a text area over the canvas that takes lines.
      const pressMirrored = (label) => page.evaluate((text) => {
        const button = [...document.querySelectorAll('#page-mirror button')].find((b) => b.textContent === text);
        if (button) button.click();
        return !!button;
      }, label);
      assert.ok(await pressMirrored('Menu'), 'the menu button is read');
      await page.waitForFunction(() => [...document.querySelectorAll('#page-mirror button')]
        .some((b) => b.textContent === 'SUPPORT'), { timeout: 10000, polling: 100 });
      await settleOn(page, 'showevents', 5000);  // the drawer has opened
      assert.ok(await pressMirrored('SUPPORT'));
      await settleOn(page, 'support', 15000);
      await page.waitForFunction(() => {
        const box = document.querySelector('textarea.app-input');
        return box && box.style.display !== 'none' && Number(box.style.opacity) === 1;
      }, { timeout: 10000, polling: 100 });
      const box = await page.$('textarea.app-input');
      const area = await page.evaluate((e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
      }, box);
      assert.ok(Math.abs(area.left + area.width / 2 - phone.width / 2) < 1, `centred: ${JSON.stringify(area)}`);
      await tapField(area);
      await page.waitForFunction((e) => document.activeElement === e, { timeout: 5000 }, box);
      await page.keyboard.type('Hello');
      await page.keyboard.press('Enter');
      await page.keyboard.type('from the web');
      assert.strictEqual(await page.evaluate((e) => e.value, box), 'Hello\nfrom the web');
      await screenshot(page, `support-${name}`);
    });
  });
}

test('an approved Guard signs in with the return key and reaches the available jobs', { timeout: 150000 }, async () => {
  const guard = demoAccount('Approved Guard');
  const phone = phones[1];
  await inBrowser(async (browser, seen) => {
    const page = await startOn(browser, phone, seen);
    await tapId(page, 'signin');
    await settleOn(page, 'signin', 15000);
    const email = await shownField(page, 'Email Address');
    const password = await shownField(page, 'Password');
    await email.tap();
    await page.waitForFunction((e) => document.activeElement === e, { timeout: 5000 }, email);
    await page.keyboard.type(guard.username);
    await page.keyboard.press('Enter');
    await page.waitForFunction((p) => document.activeElement === p, { timeout: 5000 }, password);
    await page.keyboard.type(guard.password);
    await page.keyboard.press('Enter');
    await settleOn(page, 'showjobs', 60000);
    await screenshot(page, `showjobs-${phoneName(phone)}`);
  });
});

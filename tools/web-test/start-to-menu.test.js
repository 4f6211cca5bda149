// The app in the machine's own Chromium, on phones' screens (375 x 667 CSS
// pixels at 2x and 390 x 844 at 3x, touch): from the page's start, past the
// intro, to the welcome menu drawn on the canvas; a tap on SIGN IN reaches
// the sign-in screen. Pictures of both go to build/web/screenshots/.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { phones, phoneName, settleOn, tapId, screenshot, inBrowser, startOn } = require('./phone');

// How many distinct colours the canvas shows (on a coarse grid): a menu of
// pictures and text has many, a blank or failed page one or two.
function colourCount(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const ctx = copy.getContext('2d');
    ctx.drawImage(canvas, 0, 0);
    const pixels = ctx.getImageData(0, 0, copy.width, copy.height).data;
    const colours = new Set();
    for (let y = 0; y < copy.height; y += 7) {
      for (let x = 0; x < copy.width; x += 7) {
        const i = (y * copy.width + x) * 4;
        colours.add((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | (pixels[i + 2] >> 3));
      }
    }
    return colours.size;
  });
}

// Whether the canvas shows a screen of pictures and text (many colours)
// within `ms`.
async function drawnWithin(page, ms) {
  const until = Date.now() + ms;
  for (;;) {
    if (await colourCount(page) > 20) return true;
    if (Date.now() >= until) return false;
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

for (const phone of phones) {
  const name = phoneName(phone);
  test(`on a ${name} phone the app starts, reaches the welcome menu, and SIGN IN opens the sign-in screen`,
       { timeout: 150000 }, async () => {
    await inBrowser(async (browser, seen) => {
      const page = await startOn(browser, phone, seen);
      assert.deepStrictEqual(await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return [canvas.width, canvas.height];
      }), [phone.width * phone.deviceScaleFactor, phone.height * phone.deviceScaleFactor],
      "the canvas is at the screen's pixel ratio");
      // A slow machine may still be fading the menu in: its pictures come within a while.
      assert.ok(await drawnWithin(page, 20000), 'the menu is drawn');
      await screenshot(page, `menu-${name}`);

      await tapId(page, 'signin');
      await settleOn(page, 'signin', 15000);
      await screenshot(page, `signin-${name}`);
    });
  });
}

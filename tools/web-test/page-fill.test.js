// The page on a tall phone: the app's backgrounds are drawn at a fixed size
// and a 390 x 844 screen shows more than they cover; what lies outside them
// is the app's own dark blue (the page's colour), never a black band.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { phones, phoneName, screenshot, inBrowser, startOn } = require('./phone');

const kPageColour = [0x0e, 0x10, 0x18];

for (const phone of phones) {
  const name = phoneName(phone);
  test(`on a ${name} phone the welcome menu fills the page with no black band`, { timeout: 120000 }, async () => {
    await inBrowser(async (browser, seen) => {
      const page = await startOn(browser, phone, seen);
      await screenshot(page, `menu-${name}`);
      // The top and bottom rows of the screen, across its width.
      const rows = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const ctx = canvas.getContext('2d');
        const row = (y) => {
          const data = ctx.getImageData(0, y, canvas.width, 1).data;
          const out = [];
          for (let x = 0; x < canvas.width; x += 8) out.push([data[x * 4], data[x * 4 + 1], data[x * 4 + 2]]);
          return out;
        };
        return { top: row(0), bottom: row(canvas.height - 1), size: [canvas.width, canvas.height] };
      });
      assert.deepStrictEqual(rows.size, [phone.width * phone.deviceScaleFactor, phone.height * phone.deviceScaleFactor],
                             'the canvas covers the page at the screen\'s pixels');
      for (const [edge, pixels] of Object.entries({ top: rows.top, bottom: rows.bottom })) {
        const black = pixels.filter(([r, g, b]) => r + g + b === 0).length;
        assert.strictEqual(black, 0, `no black on the ${edge} edge`);
      }
      if (phone.height / phone.width > 610 / 320) {
        // Taller than the art: the page's colour at its very edges.
        for (const pixel of [rows.top[0], rows.bottom[0]]) assert.deepStrictEqual(pixel, kPageColour);
      }
    });
  });
}

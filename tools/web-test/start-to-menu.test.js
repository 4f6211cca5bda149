// The app in the machine's own Chromium, on phones' screens (375 x 667 CSS
// pixels at 2x and 390 x 844 at 3x, touch): from the page's start, past the
// intro, to the welcome menu drawn on the canvas; a tap on SIGN IN reaches
// the sign-in screen. Pictures of both go to build/web/screenshots/.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const url = process.env.WEB_APP_URL;
const shots = path.resolve(__dirname, '..', '..', 'build', 'web', 'screenshots');
const kStartMs = 60000;

function chromiumOnPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

async function launch() {
  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumOnPath(), headless: true, args });
}

const phones = [
  { width: 375, height: 667, deviceScaleFactor: 2 },
  { width: 390, height: 844, deviceScaleFactor: 3 },
];

async function phonePage(browser, phone, seen) {
  const page = await browser.newPage();
  await page.setViewport({ ...phone, isMobile: true, hasTouch: true });
  page.on('console', (message) => seen.push(message.text()));
  page.on('pageerror', (error) => seen.push(`page error: ${error.message}`));
  return page;
}

// Waits until the app shows `scene` and nothing has moved on the canvas for
// a moment (two equal pictures 300 ms apart).
async function settleOn(page, scene, timeout) {
  await page.waitForFunction((name) => window.guardappDev.scene() === name, { timeout, polling: 100 }, scene);
  let last = null;
  for (let i = 0; i < 30; ++i) {
    const now = await page.evaluate(() => document.getElementById('screen').toDataURL());
    if (now === last) return;
    last = now;
    await new Promise((resolve) => setTimeout(resolve, 300));
  }
}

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
  const name = `${phone.width}x${phone.height}@${phone.deviceScaleFactor}x`;
  test(`on a ${name} phone the app starts, reaches the welcome menu, and SIGN IN opens the sign-in screen`,
       { timeout: 150000 }, async () => {
    assert.ok(url, 'WEB_APP_URL names the served app');
    fs.mkdirSync(shots, { recursive: true });
    const browser = await launch();
    const seen = [];
    try {
      const page = await phonePage(browser, phone, seen);
      await page.goto(url, { waitUntil: 'load' });
      await settleOn(page, 'menu', kStartMs);
      assert.deepStrictEqual(await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return [canvas.width, canvas.height];
      }), [phone.width * phone.deviceScaleFactor, phone.height * phone.deviceScaleFactor],
      "the canvas is at the screen's pixel ratio");
      // A slow machine may still be fading the menu in: its pictures come within a while.
      assert.ok(await drawnWithin(page, 20000), 'the menu is drawn');
      await page.screenshot({ path: path.join(shots, `menu-${name}.png`) });

      const signIn = await page.evaluate(() => window.guardappDev.find('signin'));
      assert.ok(signIn, 'the menu shows SIGN IN');
      await page.touchscreen.tap(signIn.x, signIn.y);
      await settleOn(page, 'signin', 15000);
      await page.screenshot({ path: path.join(shots, `signin-${name}.png`) });

      const errors = seen.filter((line) => /page error|Aborted|exception/i.test(line));
      assert.deepStrictEqual(errors, [], 'the page reports no error');
    } catch (error) {
      error.message += `\n--- the page said:\n${seen.join('\n')}`;
      throw error;
    } finally {
      await browser.close();
    }
  });
}

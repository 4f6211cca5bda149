// What the browser tests of the kept app share: the machine's Chromium on
// a phone's screen, waiting for a screen of the app, and the local
// backend's demo accounts.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const shots = path.join(root, 'build', 'web', 'screenshots');

const phones = [
  { width: 375, height: 667, deviceScaleFactor: 2 },
  { width: 390, height: 844, deviceScaleFactor: 3 },
];

function phoneName(phone) {
  return `${phone.width}x${phone.height}@${phone.deviceScaleFactor}x`;
}

// A browser of its own profile (a folder that lasts until close()).
async function launch() {
  const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args });
}

// A page on the phone's screen; what the page says goes into `seen`.
async function phonePage(browser, phone, seen) {
  const page = await browser.newPage();
  await page.setViewport({ ...phone, isMobile: true, hasTouch: true });
  page.on('console', (message) => seen.push(message.text()));
  page.on('pageerror', (error) => seen.push(`page error: ${error.message}`));
  return page;
}

// Waits until the app shows `scene` and nothing moves on the canvas for a
// moment (two equal pictures 300 ms apart).
async function settleOn(page, scene, timeout) {
  await page.waitForFunction((name) => window.guardappDev && window.guardappDev.scene() === name,
                             { timeout, polling: 100 }, scene);
  let last = null;
  for (let i = 0; i < 30; ++i) {
    const now = await page.evaluate(() => document.getElementById('screen').toDataURL());
    if (now === last) return;
    last = now;
    await new Promise((resolve) => setTimeout(resolve, 300));
  }
}

// The first demo account of a kind ("Client", "Guard ..."), as the
// backend's seeding wrote it: each account's line follows a comment naming
// its kind.
function demoAccount(kind) {
  const lines = fs.readFileSync(path.join(root, '.state', 'backend', 'demo-accounts.txt'), 'utf8').split('\n');
  for (let i = 1; i < lines.length; ++i) {
    const match = lines[i].match(/^\s*(\S+@\S+)\s+password:\s*(\S+)/);
    if (match && lines[i - 1].startsWith(`# ${kind}`)) return { email: match[1], password: match[2] };
  }
  throw new Error(`no demo account of the kind ${kind} in .state/backend/demo-accounts.txt`);
}

async function screenshot(page, name) {
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

module.exports = { phones, phoneName, launch, phonePage, settleOn, demoAccount, screenshot };

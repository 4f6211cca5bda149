// What the browser tests share: the machine's Chromium on a phone's screen
// with touch, waits on the app's screens, and the local backend's demo
// accounts (their passwords are read here and never printed).
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const assert = require('node:assert');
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

async function launch() {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath, headless: true, args });
}

// A page on the phone's screen with touch; what the page says goes to `seen`.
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
  // The page's hook answers only once the app runs.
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

// Taps the middle of the shown object of that id, as a finger does.
async function tapId(page, id) {
  const at = await page.evaluate((name) => window.guardappDev.find(name), id);
  if (!at) throw new Error(`nothing of id "${id}" is shown`);
  await page.touchscreen.tap(at.x, at.y);
}

// The text entry element a placeholder names, once it shows; its page box.
async function shownField(page, placeholder, timeout = 10000) {
  const selector = `.app-input[placeholder="${placeholder}"]`;
  await page.waitForFunction((s) => {
    const element = document.querySelector(s);
    return element && element.style.display !== 'none' && Number(element.style.opacity) === 1;
  }, { timeout, polling: 100 }, selector);
  return page.$(selector);
}

// A demo account of the local backend by (the start of) its label in the
// accounts file, "Client with a card" or "Client" alike: the first so named.
function demoAccount(label) {
  const lines = fs.readFileSync(path.join(root, '.state', 'backend', 'demo-accounts.txt'), 'utf8').split('\n');
  const at = lines.findIndex((line) => line.startsWith(`# ${label}`));
  if (at < 0 || !lines[at + 1]) throw new Error(`no demo account "${label}"`);
  const [username, , password] = lines[at + 1].trim().split(/\s+/);
  return { username, email: username, password };
}

function screenshot(page, name) {
  fs.mkdirSync(shots, { recursive: true });
  return page.screenshot({ path: path.join(shots, `${name}.png`) });
}

// The page's errors among what it said.
function pageErrors(seen) {
  return seen.filter((line) => /page error|Aborted|exception/i.test(line));
}

// Runs a test's `steps(browser, seen)` in a fresh browser on the served app:
// what its pages say is gathered in `seen`, must hold no page error at the
// end (unless `errorsChecked` is false), and is told with any failure, less
// the lines holding one of `withheld`. The browser always closes, and then
// `after` runs (also when the browser did not start), if given.
async function inBrowser(steps, { errorsChecked = true, withheld = [], after } = {}) {
  assert.ok(process.env.WEB_APP_URL, 'WEB_APP_URL names the served app');
  const seen = [];
  let browser = null;
  try {
    browser = await launch();
    await steps(browser, seen);
    if (errorsChecked) assert.deepStrictEqual(pageErrors(seen), [], 'the page reports no error');
  } catch (error) {
    const told = seen.filter((line) => !withheld.some((secret) => line.includes(secret)));
    error.message += `\n--- the page said:\n${told.join('\n')}`;
    throw error;
  } finally {
    if (browser) await browser.close();
    if (after) await after();
  }
}

// A page on the phone's screen at the served app, once it shows `scene`.
async function startOn(browser, phone, seen, scene = 'menu', timeout = 60000) {
  const page = await phonePage(browser, phone, seen);
  await page.goto(process.env.WEB_APP_URL, { waitUntil: 'load' });
  await settleOn(page, scene, timeout);
  return page;
}

module.exports = { phones, phoneName, launch, phonePage, settleOn, tapId, shownField, demoAccount, screenshot,
                   pageErrors, inBrowser, startOn };

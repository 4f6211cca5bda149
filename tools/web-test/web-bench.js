#!/usr/bin/env node
'use strict';
// The web device's benchmark rows (tools/bench.sh prints them in its table):
// each round a new headless Chromium with a cold cache on a 390 x 844 phone
// at 3x opens the served app and measures
//   - the bytes transferred before the first visible frame (compressed, as
//     they came over the network),
//   - the first visible frame after the navigation (the intro's video
//     playing, or the canvas's middle no longer the page's bare colour),
//   - the JavaScript heap plus the WebAssembly memory on the welcome menu,
//   - the main thread's busy share on the still menu over a few seconds,
//   - and, once, each frame's work while a finger scrolls a Client's list
//     of 100 event cards (a Client of its own on the local backend, made
//     for the benchmark and removed after it).
// One JSON row a line on standard output.
//
//   node tools/web-test/web-bench.js --url=http://127.0.0.1:PORT/app/ [--rounds=N]
const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const { RestClient, pointer, geoPoint, date } = require(path.join(root, 'server', 'lib', 'restClient'));
const kCards = 100;

const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kIdleMs = 5000;

function option(name, fallback) {
  const found = process.argv.find((a) => a.startsWith(`--${name}=`));
  return found ? found.slice(name.length + 3) : fallback;
}

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

// Watches each frame for the first one that shows something: the intro's
// video playing over the canvas, or the canvas's middle pixel no longer the
// page's colour (or transparent).
function firstFrameWatch() {
  window.__firstFrame = null;
  const videoShows = () => [...document.querySelectorAll('video')]
    .some((v) => v.style.display !== 'none' && v.currentTime > 0 && v.readyState >= 2);
  const canvasShows = () => {
    const canvas = document.getElementById('screen');
    if (!canvas || canvas.width === 0) return false;
    const ctx = canvas.getContext('2d', { willReadFrequently: true });
    const [r, g, b, a] = ctx.getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
    return a > 0 && !(r === 0x0e && g === 0x10 && b === 0x18) && r + g + b > 0;
  };
  const look = () => {
    if (videoShows() || canvasShows()) {
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      window.__firstFrame = { ms: performance.now(), bytes: entries.reduce((sum, e) => sum + (e.transferSize || 0), 0) };
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function round(browser, url) {
  const context = await browser.createBrowserContext();  // a cold cache of its own
  try {
    const page = await context.newPage();
    await page.setViewport(kPhone);
    await page.evaluateOnNewDocument(firstFrameWatch);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Performance.enable');
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.__firstFrame !== null, { timeout: 60000, polling: 50 });
    const first = await page.evaluate(() => window.__firstFrame);
    await page.waitForFunction(() => window.guardappDev && window.guardappDev.scene() === 'menu',
      { timeout: 60000, polling: 100 });
    // The menu at rest before its memory and its idle are read.
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const memory = await page.evaluate(() => {
      const heap = performance.memory ? performance.memory.usedJSHeapSize : 0;
      const wasm = Module.HEAPU8 ? Module.HEAPU8.buffer.byteLength : 0;
      return heap + wasm;
    });
    const busy = async () => {
      const { metrics } = await cdp.send('Performance.getMetrics');
      return metrics.find((m) => m.name === 'TaskDuration').value;
    };
    const before = await busy();
    await new Promise((resolve) => setTimeout(resolve, kIdleMs));
    const idle = ((await busy()) - before) / (kIdleMs / 1000) * 100;
    return { firstMs: first.ms, bytes: first.bytes, memoryMb: memory / (1024 * 1024), idle };
  } finally {
    await context.close();
  }
}

function backendSettings() {
  const env = {};
  for (const line of fs.readFileSync(path.join(root, '.state', 'backend', 'settings.env'), 'utf8').split('\n')) {
    const m = /^([A-Z0-9_]+)=(.*)$/.exec(line.trim());
    if (m) env[m[1]] = m[2];
  }
  return env;
}

// A Client with kCards coming events; its password stays in memory.
async function clientWithCards(api) {
  const email = `bench.cards.${Date.now().toString(36)}@example.test`;
  const password = crypto.randomBytes(12).toString('base64url');
  await api.call('newclient', { username: email, password, firstName: 'Bench', lastName: 'Cards', mobile: '2135550123',
    stripecustomer: 'none', stripecard: 'none' });
  const { results } = await api.request('GET',
    `/classes/_User?where=${encodeURIComponent(JSON.stringify({ username: email }))}`, { master: true });
  const id = results[0].objectId;
  const events = [];
  for (let i = 0; i < kCards; ++i) {
    const start = Date.now() + (2 + i) * 24 * 3600 * 1000;
    const { objectId } = await api.request('POST', '/classes/ClientEvent', {
      master: true,
      body: {
        client: pointer('_User', id), eventSeconds: start / 1000, eventDate: date(start), eventLength: 3, numGuards: 1,
        guardType: 1, jobType: 2, attire: 3, gender: 'either', language: ['English'], CPR: 'No', baseCost: 35,
        status: 'Pending', streetDetail: '200', street: 'N Spring St', city: 'Los Angeles', cityDetail: 'Downtown',
        region: 'CA', regionDetail: 'Los Angeles County', country: 'US', postalCode: '90012', timeZone: -28800,
        timeZoneName: 'America/Los_Angeles', location: geoPoint(34.0537, -118.2428),
        ACL: { [id]: { read: true, write: true } }, offeredAt: date(Date.now()), orderMailedAt: date(Date.now()),
      },
    });
    events.push(objectId);
  }
  return { email, password, id, events };
}

async function removeClient(api, client) {
  for (const id of client.events) await api.request('DELETE', `/classes/ClientEvent/${id}`, { master: true });
  await api.request('DELETE', `/users/${client.id}`, { master: true });
}

// Each animation frame's work (the app's drawing runs in one), recorded
// while window.__recording holds.
function frameWork() {
  window.__frameWork = [];
  window.__recording = false;
  const original = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => original((time) => {
    const began = performance.now();
    try {
      return callback(time);
    } finally {
      if (window.__recording) window.__frameWork.push(performance.now() - began);
    }
  });
}

async function scrollCards(browser, url, client) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(kPhone);
    await page.evaluateOnNewDocument(frameWork);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.guardappDev && window.guardappDev.scene() === 'menu',
      { timeout: 60000, polling: 100 });
    await page.evaluate((u, p) => window.guardappDev.signIn(u, p), client.email, client.password);
    await page.waitForFunction(() => window.guardappDev.scene() === 'showevents' && window.guardappDev.find('event100'),
      { timeout: 60000, polling: 200 });
    await new Promise((resolve) => setTimeout(resolve, 2000));
    await page.evaluate(() => { window.__recording = true; });
    const x = kPhone.width / 2;
    for (let pass = 0; pass < 4; ++pass) {
      const up = pass % 2 === 0;
      const from = up ? kPhone.height * 0.8 : kPhone.height * 0.3;
      const to = up ? kPhone.height * 0.3 : kPhone.height * 0.8;
      await page.touchscreen.touchStart(x, from);
      for (let i = 1; i <= 20; ++i) {
        await new Promise((resolve) => setTimeout(resolve, 16));
        await page.touchscreen.touchMove(x, from + ((to - from) * i) / 20);
      }
      await page.touchscreen.touchEnd();
      await new Promise((resolve) => setTimeout(resolve, 1200));  // the fling runs out
    }
    return page.evaluate(() => { window.__recording = false; return window.__frameWork; });
  } finally {
    await context.close();
  }
}

async function main() {
  const url = option('url');
  if (!url) throw new Error('--url=... names the served app');
  const rounds = Number(option('rounds', '3'));
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--enable-precise-memory-info'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath, headless: true, args });
  const results = [];
  let frames = [];
  try {
    for (let i = 0; i < rounds; ++i) results.push(await round(browser, url));
    const api = new RestClient(backendSettings());
    const client = await clientWithCards(api);
    try {
      frames = await scrollCards(browser, url, client);
    } finally {
      await removeClient(api, client);
    }
  } finally {
    await browser.close();
  }
  const row = (what, key, unit, budget, scale = 1) => {
    const values = results.map((r) => r[key] * scale);
    console.log(JSON.stringify({ what, median: quantile(values, 0.5), p95: quantile(values, 0.95), unit, budget,
      note: `headless Chromium, ${kPhone.width}x${kPhone.height}@${kPhone.deviceScaleFactor}x, ${rounds} rounds` }));
  };
  row('web: bytes before the first frame (cold cache)', 'bytes', 'MB', '<= 3 MB', 1 / (1024 * 1024));
  row('web: first visible frame after navigation', 'firstMs', 'ms', '<= 600 ms');
  row('web: JS heap + wasm memory on the menu', 'memoryMb', 'MB', '<= 80 MB');
  row('web: main thread busy on a still menu', 'idle', '%', '< 1 %');
  console.log(JSON.stringify({ what: `web: frame while scrolling ${kCards} cards`, median: quantile(frames, 0.5),
    p95: quantile(frames, 0.95), p99: quantile(frames, 0.99), unit: 'ms', budget: 'p99 <= 8 ms',
    note: `p99 ${quantile(frames, 0.99).toFixed(2)} ms of ${frames.length} frames, the work of each (touch, engine, canvas)` }));
}

main().catch((error) => {
  console.log(`web device: the benchmark failed (${error.message})`);
  process.exit(1);
});

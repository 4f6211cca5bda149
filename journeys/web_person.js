'use strict';
// A person of a journey on the web device: the app in the machine's
// Chromium (puppeteer-core, as tools/web-test/ drives it) on a phone's
// screen with touch, answering the same commands as a desktop window's
// journey agent. The app's own agent (apps/web/journey_agent.hpp, through
// the page's guardappDev.journey) answers what only the app knows: what its
// drawing shows, whether a target is at rest, where it is, the session.
// The touches, keys and typing are the browser's own input; the page's
// fields and alerts are read here from the page.
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const root = path.resolve(__dirname, '..');
const kPollMs = 100;
const kStartMs = 60000;
const kDragSteps = 10;
const kShotSettleMs = 2000;
const kSecondTapMs = 3000;
// The phone unless a start names one (screen=390x844@3): the smaller of the
// two the browser tests use.
const kPhone = { width: 375, height: 667, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

function phoneOf(text) {
  if (text === undefined) return kPhone;
  const m = /^(\d+)x(\d+)@(\d+(?:\.\d+)?)$/.exec(text);
  if (!m) throw new Error(`not a phone's screen: ${text} (WIDTHxHEIGHT@RATIO, 390x844@3)`);
  return { ...kPhone, width: Number(m[1]), height: Number(m[2]), deviceScaleFactor: Number(m[3]) };
}

function delay(ms) { return new Promise((done) => setTimeout(done, ms)); }

class WebPerson {
  constructor(role, options, env, passwordOf) {
    this.role = role;
    this.options = options;
    this.env = env;
    this.passwordOf = passwordOf;
    this.browser = null;
    this.page = null;
    this.errors = [];
    this.phone = kPhone;
  }

  // `zone`: the phone's time zone (the machine's unless given); its clock is
  // always the real one.
  async start(extra, login, pinned, password, screen, zone) {
    if (pinned) throw new Error('a pinned clock is for the desktop device (the web device runs on the browser\'s)');
    if (extra.length) throw new Error(`the web device takes no options: ${extra.join(' ')}`);
    this.phone = phoneOf(screen);
    this.zone = zone;
    const url = this.options['web-app'];
    if (!url) throw new Error('device=web needs the served app: run.js --web-app=URL (tools/journeys.sh gives it)');
    const puppeteer = require(path.join(root, 'tools', 'web-test', 'node_modules', 'puppeteer-core'));
    const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
    const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run'];
    if (process.getuid() === 0) args.push('--no-sandbox');
    // Each start is a device of its own: a new browser profile, its
    // documents and saved login empty.
    this.browser = await puppeteer.launch({ executablePath, headless: true, args });
    this.errors = [];
    this.log = fs.createWriteStream(path.join(this.options.out, `${this.role}.log`), { flags: 'a' });
    const page = await this.browser.newPage();
    this.page = page;
    await page.setViewport(this.phone);
    if (zone) await page.emulateTimezone(zone);
    page.on('console', (message) => this.log.write(message.text() + '\n'));
    page.on('pageerror', (error) => {
      this.errors.push(error.message);
      this.log.write(`page error: ${error.message}\n`);
    });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.guardappDev && window.guardappDev.scene() !== '',
      { timeout: kStartMs, polling: kPollMs });
    if (login) {
      // As the desktop's demo sign-in: from the welcome menu, the login kept.
      await page.waitForFunction(() => window.guardappDev.scene() === 'menu', { timeout: kStartMs, polling: kPollMs });
      const secret = password ?? this.passwordOf(login);
      const started = await page.evaluate((u, p) => window.guardappDev.signIn(u, p), login, secret);
      if (!started) throw new Error(`the ${this.role}'s page did not sign ${login} in`);
    }
  }

  running() { return this.page !== null; }

  appClock() {
    return { ms: Date.now(), zone: this.zone || Intl.DateTimeFormat().resolvedOptions().timeZone, pinned: false };
  }

  clockWords() {
    const p = this.phone;
    const zone = this.zone ? ` in ${this.zone}` : '';
    return `${this.role}: in the browser (Chromium, ${p.width} × ${p.height} at ${p.deviceScaleFactor}x), the browser's clock${zone}`;
  }

  // The app's agent.
  async agent(command) {
    const text = await this.page.evaluate((c) => window.guardappDev.journey(c), JSON.stringify(command));
    return JSON.parse(text);
  }

  // What the page shows beside the drawing: its alerts and text fields.
  pageParts() {
    return this.page.evaluate(() => {
      const shown = (e) => e.style.display !== 'none' && e.getClientRects().length > 0;
      const alerts = [...document.querySelectorAll('.alert')].filter(shown).map((box) => ({
        title: box.querySelector('h2') ? box.querySelector('h2').textContent : '',
        text: [...box.childNodes].filter((n) => n.nodeName !== 'H2' && n.nodeName !== 'BUTTON')
          .map((n) => n.textContent).join('\n').trim(),
        buttons: [...box.querySelectorAll('button')].map((b) => b.textContent),
      }));
      const fields = [...document.querySelectorAll('.app-input')].filter(shown).map((e) => {
        const r = e.getBoundingClientRect();
        const secure = e.type === 'password';
        return { placeholder: e.placeholder, text: secure ? (e.value ? '(hidden)' : '') : e.value, top: r.top, left: r.left };
      });
      return { alerts, fields };
    });
  }

  async dump() {
    const reply = await this.agent({ do: 'dump' });
    const parts = await this.pageParts();
    return { ...(reply.dump || {}), fields: parts.fields, alerts: parts.alerts };
  }

  async fail(error, withDump = true) {
    const reply = { ok: false, error };
    if (withDump) reply.dump = await this.dump();
    return reply;
  }

  // Polls `ready` until it holds (answers true) or `ms` passed (false).
  async poll(ms, ready) {
    const until = Date.now() + ms;
    for (;;) {
      if (await ready()) return true;
      if (Date.now() >= until) return false;
      await delay(kPollMs);
    }
  }

  async send(command, limitMs) {
    if (!this.running()) throw new Error(`the ${this.role}'s page is not open`);
    const work = this.play(command);
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`the ${this.role}'s page gave no answer in ${limitMs} ms`)), limitMs);
    });
    try {
      return await Promise.race([work, late]);
    } finally {
      clearTimeout(timer);
    }
  }

  async play(command) {
    const ms = command.ms ?? 10000;
    switch (command.do) {
      case 'wait': return this.wait(command, ms);
      case 'tap': return this.tap(command, ms);
      case 'type': return this.type(command, ms);
      case 'key': return this.key(command);
      case 'drag': return this.drag(command);
      case 'shot': return this.shot(command);
      case 'session': return this.agent(command);
      case 'dump': return { ok: true, dump: await this.dump() };
      case 'wheel': return this.fail('a phone has no mouse wheel: drag instead', false);
      case 'back': return this.fail('this device has no hardware back key', false);
      default: return this.fail(`unknown command: ${JSON.stringify(command)}`, false);
    }
  }

  async wait(command, ms) {
    const matches = (shown) => (command.contains ? shown.includes(command.text) : shown === command.text);
    let last = {};
    const done = await this.poll(ms, async () => {
      last = await this.agent({ ...command, do: 'shows' });
      if (!last.up) return false;
      let shows = last.shows;
      if (!shows && command.text && !command.image) {
        const parts = await this.pageParts();
        shows = parts.alerts.some((a) => [a.title, a.text, ...a.buttons].some(matches)) ||
          parts.fields.some((f) => f.text !== '(hidden)' && matches(f.text));
      }
      return shows !== Boolean(command.gone);
    });
    if (done) return { ok: true, scene: last.scene };
    return this.fail(`gave up after ${ms} ms waiting for ${last.what}`);
  }

  // The alert's button of that text, when an alert is up.
  async alertButton(text) {
    const buttons = await this.page.$$('.alert button');
    for (const button of buttons) {
      if (text && await button.evaluate((b) => b.textContent) === text) return button;
    }
    return null;
  }

  async tap(command, ms) {
    const what = command.text ? `"${command.text}"` : command.id ? `id ${command.id}` : 'a point';
    const target = { text: command.text, id: command.id, contains: command.contains, near: command.near };
    if (command.at) target.at = command.at;
    await this.agent({ do: 'watch', ...target });
    let button = null;
    const ready = await this.poll(ms, async () => {
      button = await this.alertButton(command.text);
      if (button) return true;
      return (await this.agent({ do: 'poll' })).ready;
    });
    if (!ready) return this.fail(`gave up after ${ms} ms waiting for ${what}`);
    if (button) {
      await button.tap();
      return { ok: true, alert: true };
    }
    if ((await this.pageParts()).alerts.length) return this.fail(`an alert is up; it has no button ${what}`);
    const offset = { dx: command.dx ?? 0, dy: command.dy ?? 0 };
    const place = command.at ? await this.agent({ do: 'point', at: command.at, ...offset })
      : await this.agent({ do: 'middle', ...offset });
    if (!place.ok) return this.fail(`no longer shown: ${what}`);
    const [x, y] = place.at;
    if (x < 0 || y < 0 || x > this.phone.width || y > this.phone.height) return this.fail(`${what} lies outside the page`);
    await this.page.touchscreen.tap(x, y);
    if (!command.until) return { ok: true, widget: 'canvas' };
    // A tap that should open a screen: when nothing happens a person taps
    // once more.
    const scene = async () => (await this.agent({ do: 'shows', scene: command.until })).up;
    if (await this.poll(kSecondTapMs, scene)) return { ok: true, again: false, widget: 'canvas' };
    await this.page.touchscreen.tap(x, y);
    if (await this.poll(kSecondTapMs, scene)) return { ok: true, again: true, widget: 'canvas' };
    return this.fail(`two taps did not open ${command.until}`);
  }

  async type(command, ms) {
    let field = null;
    const found = await this.poll(ms, async () => {
      const handles = await this.page.$$('.app-input');
      const shown = [];
      for (const handle of handles) {
        const box = await handle.evaluate((e) => (e.style.display !== 'none' && e.getClientRects().length
          ? { top: e.getBoundingClientRect().top, left: e.getBoundingClientRect().left, placeholder: e.placeholder } : null));
        if (box) shown.push({ handle, ...box });
      }
      shown.sort((a, b) => (a.top !== b.top ? a.top - b.top : a.left - b.left));
      if (command.field.startsWith('#')) {
        const index = Number(command.field.slice(1));
        field = index >= 1 && index <= shown.length ? shown[index - 1].handle : null;
      } else {
        field = (shown.find((s) => s.placeholder === command.field) || {}).handle || null;
      }
      return field !== null;
    });
    if (!found) return this.fail(`gave up after ${ms} ms waiting for the field "${command.field}"`);
    if ((await this.pageParts()).alerts.length) return this.fail('an alert is up over the field');
    // As a person replaces what a field holds: a finger on it, all of it
    // selected, then typed over.
    await field.tap();
    await field.evaluate((e) => e.select());
    if (command.text) await this.page.keyboard.type(command.text);
    else await this.page.keyboard.press('Backspace');
    if (command.submit) await this.page.keyboard.press('Enter');
    return { ok: true };
  }

  async key(command) {
    const keys = { Return: ['Enter'], Tab: ['Tab'], Backtab: ['Shift', 'Tab'], Escape: ['Escape'] };
    const chord = keys[command.key];
    if (!chord) return this.fail(`unknown key: ${command.key}`, false);
    for (const k of chord) await this.page.keyboard.down(k);
    for (const k of [...chord].reverse()) await this.page.keyboard.up(k);
    return { ok: true };
  }

  // A finger moved over 10 steps, by content units, from a point or from an
  // object's middle (moved by dx, dy); resting `holdMs` before it lifts, so
  // that a wheel or a list stops where the finger left it instead of flinging on.
  async drag(command) {
    let from;
    if (command.at) {
      from = await this.agent({ do: 'point', at: command.at });
    } else {
      await this.agent({ do: 'watch', text: command.text, id: command.id });
      from = await this.agent({ do: 'middle', dx: command.dx ?? 0, dy: command.dy ?? 0 });
    }
    if (!from.ok) return this.fail('nothing to drag');
    const origin = from.at;
    // The page's pixels of one content unit, from two points.
    const unit = await this.agent({ do: 'point', at: [1, 1] });
    const zero = await this.agent({ do: 'point', at: [0, 0] });
    const scale = unit.at[0] - zero.at[0];
    const [dx, dy] = command.by;
    const touch = this.page.touchscreen;
    await touch.touchStart(origin[0], origin[1]);
    for (let i = 1; i <= kDragSteps; ++i) {
      await delay(16);
      await touch.touchMove(origin[0] + (dx * scale * i) / kDragSteps, origin[1] + (dy * scale * i) / kDragSteps);
    }
    if (command.holdMs) await delay(command.holdMs);
    await touch.touchEnd();
    return { ok: true };
  }

  async shot(command) {
    await this.poll(kShotSettleMs, async () => (await this.agent({ do: 'settled' })).settled);
    try {
      await this.page.screenshot({ path: command.file });
    } catch (error) {
      return this.fail(`cannot write the screenshot ${command.file}`, false);
    }
    return { ok: true };
  }

  async stop() {
    if (!this.browser) return null;
    const errors = this.errors;
    try {
      await this.browser.close();
    } catch { /* gone already */ }
    this.browser = null;
    this.page = null;
    return { code: errors.length ? 1 : 0, signal: null, errors };
  }

  quitVerdict(ended) {
    if (!ended || !ended.errors || ended.errors.length === 0) return { ok: true };
    return { ok: false, error: `the ${this.role}'s page reported errors: ${ended.errors.slice(0, 3).join('; ')}; see ${this.role}.log` };
  }
}

module.exports = { WebPerson };

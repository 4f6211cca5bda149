#!/usr/bin/env node
'use strict';
// Plays the journeys: two app instances (a Client and a Guard) on the desktop
// device, each with its own documents and keyring, against the local backend
// and its push relay, stepped in turn as each journey file says. Every step
// leaves a screenshot; the run writes OUT/index.html, each journey a row of
// pictures with the step's words under each.
//
//   node journeys/run.js --app=GUARDAPP --resources=DIR --out=DIR [--web-app=URL] [JOURNEY...]
//
// A person's `start device=web` opens the app in the browser instead
// (journeys/web_person.js), served at --web-app (tools/web.sh serves it).
//
// JOURNEY names files of journeys/ (e.g. 5-outside-area); without any, all
// of them in order. The exit status is 1 when a journey failed.
//
// A journey file is plain lines (see journeys/README.md):
//
//   title: The Client books two agents
//   needs: 2-booking            (a journey whose people and values it goes on with)
//   client: start login=client.card@demo.guardbooking.localhost
//   client: tap "NEXT"
//   client: type "Email" "{email}"
//   guard: wait "newjob" within=30s
//   admin: approve {guardEmail}
//   backend: stop
//
// {name} is a value: run (unique to this run), what `set`, `read ... as` or
// an admin command (as NAME) kept.
const fs = require('fs');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const readline = require('readline');
const clock = require('./clock');
const { WebPerson } = require('./web_person');

const root = path.resolve(__dirname, '..');
const serverDir = path.join(root, 'server');
const stateDir = path.join(root, '.state');
const backendSettings = path.join(stateDir, 'backend', 'settings.env');
const demoAccounts = path.join(stateDir, 'backend', 'demo-accounts.txt');

const kAnswerPrefix = '@journey ';
// Values a journey types but never shows: the page masks them.
const secretValues = new Set(['password']);
const kDefaultWaitMs = 15000;
const kStartMs = 30000;
// Beyond a step's own time limit, how long its answer may take to come.
const kAnswerSlackMs = 10000;

function parseArgs(argv) {
  const options = { journeys: [] };
  for (const arg of argv) {
    const m = /^--([a-z-]+)=(.*)$/.exec(arg);
    if (m) options[m[1]] = m[2];
    else options.journeys.push(arg.replace(/\.journey$/, ''));
  }
  for (const name of ['app', 'resources', 'out']) {
    if (!options[name]) throw new Error(`--${name}=... is needed`);
  }
  return options;
}

function readEnv(file) {
  const env = {};
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const m = /^([A-Z0-9_]+)=(.*)$/.exec(line.trim());
    if (m) env[m[1]] = m[2];
  }
  return env;
}

// Passwords of the accounts this run made, kept in memory only.
const madePasswords = new Map();

function demoPassword(email) {
  if (madePasswords.has(email)) return madePasswords.get(email);
  for (const line of fs.readFileSync(demoAccounts, 'utf8').split('\n')) {
    const m = /^(\S+)\s+password:\s+(\S+)/.exec(line);
    if (m && m[1] === email) return m[2];
  }
  throw new Error(`no demo account ${email}`);
}

// ---------------------------------------------------------------- parsing

// Splits a step's words: "quoted strings", key=value and bare words.
function words(text) {
  const out = [];
  const re = /"((?:[^"\\]|\\.)*)"|(\S+)/g;
  let m;
  while ((m = re.exec(text))) out.push(m[1] !== undefined ? { quoted: m[1].replace(/\\(.)/g, '$1') } : { bare: m[2] });
  return out;
}

function parseJourney(file) {
  const journey = { name: path.basename(file, '.journey'), title: '', needs: [], steps: [] };
  fs.readFileSync(file, 'utf8').split('\n').forEach((raw, i) => {
    const line = raw.trim();
    if (!line || line.startsWith('#')) return;
    const m = /^([a-z]+):\s*(.*)$/.exec(line);
    if (!m) throw new Error(`${file}:${i + 1}: not a step: ${line}`);
    const [, actor, rest] = m;
    if (actor === 'title') journey.title = rest;
    else if (actor === 'needs') journey.needs.push(...rest.split(/[\s,]+/).filter(Boolean));
    else journey.steps.push({ actor, text: rest, line: i + 1, source: line });
  });
  return journey;
}

// The step's words with {values} put in; options (key=value, flags) apart
// from the positional words.
function resolve(step, values) {
  const fill = (s) => s.replace(/\{([A-Za-z0-9_]+)\}/g, (_, name) => {
    if (!(name in values)) throw new Error(`no value {${name}}`);
    return values[name];
  });
  const parts = words(step.text);
  const verb = parts.length && parts[0].bare ? parts.shift().bare : '';
  const args = [];
  const opts = {};
  for (let i = 0; i < parts.length; ++i) {
    const p = parts[i];
    if (p.bare === 'as' && i + 1 < parts.length) {
      // "as NAME": where the step keeps what it found.
      opts.as = parts[++i].bare ?? parts[i].quoted;
    } else if (p.quoted !== undefined) args.push(fill(p.quoted));
    else if (/^[a-z]+=/.test(p.bare)) {
      const at = p.bare.indexOf('=');
      opts[p.bare.slice(0, at)] = fill(p.bare.slice(at + 1));
    } else args.push(fill(p.bare));
  }
  // The words under the picture: values filled in, a secret one masked.
  const shown = step.source.replace(/\{([A-Za-z0-9_]+)\}/g, (all, name) =>
    (secretValues.has(name) ? '••••••••' : name in values ? values[name] : all));
  return { verb, args, opts, words: shown };
}

function millis(text, fallback) {
  if (text === undefined) return fallback;
  const m = /^(\d+(?:\.\d+)?)(ms|s)?$/.exec(text);
  if (!m) throw new Error(`not a time: ${text}`);
  return Math.round(Number(m[1]) * (m[2] === 'ms' ? 1 : 1000));
}

function pair(text) {
  const xy = text.split(',').map(Number);
  if (xy.length !== 2 || xy.some(Number.isNaN)) throw new Error(`not a point: ${text}`);
  return xy;
}

// ---------------------------------------------------------------- instances

class Instance {
  constructor(role, options, env) {
    this.role = role;
    this.options = options;
    this.env = env;
    this.starts = 0;
    this.pending = null;
    this.exited = null;
  }

  // `pinned`: { ms, zone } to start the app's clock at that instant in that
  // zone; without it the app runs on the machine's clock and zone.
  async start(extra, login, pinned, password) {
    // Each start is a device of its own: documents and keyring begin empty.
    this.home = path.join(this.options.out, 'people', `${this.role}-${++this.starts}`);
    fs.mkdirSync(path.join(this.home, 'documents'), { recursive: true });
    const settingsFile = path.join(this.home, 'app-settings.json');
    // The app's build settings for the local backend (keys: kept beside
    // the run's other state, never in the page).
    fs.writeFileSync(settingsFile, JSON.stringify({
      productionMode: false,
      development: { serverUrl: this.env.PARSE_SERVER_URL, applicationId: this.env.PARSE_APP_ID, restKey: this.env.PARSE_REST_KEY },
    }), { mode: 0o600 });
    const app = [this.options.app, `--settings=${settingsFile}`, `--documents=${path.join(this.home, 'documents')}`,
      `--resources=${this.options.resources}`, `--push-relay=${this.env.PUSH_RELAY_URL}`,
      `--geocoder-url=${this.env.GEOCODER_URL}`, '--simulator=1', '--window-size=375x667', '--journey-agent', ...extra];
    if (login) app.push(`--demo-login=${login}`);
    this.pinned = pinned ? { ...pinned, startedAt: Date.now() } : null;
    if (pinned) app.push(`--time-zone=${pinned.zone}`, `--clock=${clock.isoText(pinned.zone, pinned.ms)}`);
    let command = [path.join(root, 'tools', 'lib', 'private-keyring.sh'), path.join(this.home, 'keyring'), ...app];
    // Without a display each window gets a screen of its own, so that the
    // two never take the keyboard's focus from each other.
    if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) {
      command = ['xvfb-run', '-a', '-s', '-screen 0 800x900x24', ...command];
    }
    const env = { ...process.env };
    // Under AddressSanitizer (the test build), the web view's engine frees
    // some of its own objects with a size it did not allocate them with,
    // inside the library: that one check is left out; everything else
    // stops the app, and so the journey, also on its way out. Leaks are
    // the desktop tests' to find: here the web engine's software OpenGL
    // leaves allocations from generated code that no suppression can name.
    env.ASAN_OPTIONS = [process.env.ASAN_OPTIONS, 'new_delete_type_mismatch=0', 'detect_leaks=0'].filter(Boolean).join(':');
    if (login) env.GUARDAPP_DEMO_PASSWORD = password ?? demoPassword(login);
    else delete env.GUARDAPP_DEMO_PASSWORD;
    this.log = fs.createWriteStream(path.join(this.options.out, `${this.role}.log`), { flags: 'a' });
    this.child = spawn(command[0], command.slice(1), { env, stdio: ['pipe', 'pipe', 'pipe'], detached: true });
    this.childPid = this.child.pid;
    this.exited = new Promise((done) => this.child.on('exit', (code, signal) => done({ code, signal })));
    this.child.on('exit', (code, signal) => {
      this.child = null;
      if (this.pending) this.pending.reject(new Error(`the ${this.role}'s app ended (${signal || code})`));
      this.pending = null;
    });
    readline.createInterface({ input: this.child.stderr }).on('line', (l) => this.log.write(l + '\n'));
    const lines = readline.createInterface({ input: this.child.stdout });
    this.ready = new Promise((ready) => {
      lines.on('line', (l) => {
        if (!l.startsWith(kAnswerPrefix)) return this.log.write(l + '\n');
        const reply = JSON.parse(l.slice(kAnswerPrefix.length));
        if (reply.ready) return ready();
        const pending = this.pending;
        this.pending = null;
        if (pending) pending.resolve(reply);
      });
    });
    await Promise.race([this.ready, this.exited.then(() => { throw new Error(`the ${this.role}'s app did not start`); }),
      delay(kStartMs).then(() => { throw new Error(`the ${this.role}'s app did not answer in ${kStartMs} ms`); })]);
  }

  running() { return this.child !== null && this.child !== undefined; }

  // The app's wall clock now and its zone: the pinned one run on, or the
  // machine's.
  appClock() {
    if (this.pinned) return { ms: this.pinned.ms + (Date.now() - this.pinned.startedAt), zone: this.pinned.zone, pinned: true };
    return { ms: Date.now(), zone: clock.zoneOf(), pinned: false };
  }

  // What the page says of this window's clock.
  clockWords() {
    const c = this.appClock();
    return `${this.role}: ${c.pinned ? 'pinned clock' : 'real clock'} ${clock.isoText(c.zone, c.ms).slice(0, 16)} ${c.zone}`;
  }

  send(command, limitMs) {
    if (!this.running()) return Promise.reject(new Error(`the ${this.role}'s app is not running`));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending = null;
        reject(new Error(`the ${this.role}'s app gave no answer in ${limitMs} ms`));
      }, limitMs);
      this.pending = {
        resolve: (r) => { clearTimeout(timer); resolve(r); },
        reject: (e) => { clearTimeout(timer); reject(e); },
      };
      this.child.stdin.write(JSON.stringify(command) + '\n');
    });
  }

  // Quits the app; answers how it ended ({ code, signal }), or null when it
  // was not running or had to be killed.
  async stop() {
    if (!this.running()) {
      // The app may be gone while its group (the keyring's session, Xvfb)
      // is not.
      if (this.childPid) try { process.kill(-this.childPid, 'SIGTERM'); } catch { /* gone */ }
      this.childPid = null;
      return null;
    }
    try {
      await this.send({ do: 'quit' }, 5000);
    } catch { /* ending anyway */ }
    const ended = await Promise.race([this.exited, delay(5000).then(() => null)]);
    // The whole group: the keyring's D-Bus session and daemon, Xvfb.
    try { process.kill(-this.childPid, ended ? 'SIGTERM' : 'SIGKILL'); } catch { /* gone */ }
    this.childPid = null;
    return ended ?? { code: null, signal: 'SIGKILL', hung: true };
  }

  // A step's answer to how the app ended when told to quit: a crash or a
  // sanitizer's report on the way out fails the journey like any other step.
  quitVerdict(ended) {
    if (!ended || (ended.code === 0 && !ended.signal)) return { ok: true };
    const how = ended.hung ? 'did not end within 5 s of quitting' : `ended with ${ended.signal || `status ${ended.code}`}`;
    return { ok: false, error: `the ${this.role}'s app ${how}; see ${this.role}.log` };
  }
}

function delay(ms) { return new Promise((done) => setTimeout(done, ms)); }

// ---------------------------------------------------------------- steps

class Run {
  constructor(options) {
    this.options = options;
    this.env = readEnv(backendSettings);
    this.values = {
      run: Date.now().toString(36),
      password: require('crypto').randomBytes(12).toString('base64url'),
      resources: options.resources,
    };
    this.people = {};
    this.results = [];
    // Each account a journey makes takes the next number: names kept
    // again by a later journey (guardEmail) must not make the same e-mail.
    this.accounts = 0;
  }

  person(role) {
    if (!this.people[role]) this.people[role] = new Instance(role, this.options, this.env);
    return this.people[role];
  }

  // The person on that device from its next start: a desktop window or a
  // browser page.
  onDevice(role, device) {
    const web = device === 'web';
    if (web !== (this.people[role] instanceof WebPerson)) {
      this.people[role] = web ? new WebPerson(role, this.options, this.env, demoPassword)
        : new Instance(role, this.options, this.env);
    }
    return this.people[role];
  }

  // Plays one step; answers { ok, error?, dump? }.
  async step(step, values) {
    const { verb, args, opts } = resolve(step, values);
    const actor = step.actor;
    if (actor === 'admin') return this.admin(verb, args, opts, values);
    if (actor === 'backend') return this.backend(verb, args, opts, values);
    if (actor === 'run') return this.local(verb, args, opts, values);
    const who = this.person(actor);
    const ms = millis(opts.within, kDefaultWaitMs);
    const ask = (command) => who.send(command, ms + kAnswerSlackMs);
    switch (verb) {
      case 'start': {
        const extra = args.filter((a) => a.startsWith('--'));
        // A person already at work there leaves the window first.
        const left = who.quitVerdict(await who.stop());
        if (!left.ok) return left;
        const device = opts.device ?? 'desktop';
        if (device !== 'desktop' && device !== 'web') return { ok: false, error: `no device ${device} (desktop or web)` };
        const person = this.onDevice(actor, device);
        const pinned = opts.clock ? (() => {
          const zone = clock.zoneOf(opts.zone);
          return { ms: clock.pinnedInstant(opts.clock, zone, Date.now()), zone };
        })() : null;
        if (opts.screen && device !== 'web') return { ok: false, error: 'screen= is for device=web' };
        // In the browser, zone= alone is the phone's own zone, its clock the real one.
        const zone = device === 'web' && opts.zone && !opts.clock ? clock.zoneOf(opts.zone) : undefined;
        await person.start(extra, opts.login, pinned, opts.password, opts.screen, zone);
        return { ok: true, said: person.clockWords() };
      }
      case 'quit':
        return who.quitVerdict(await who.stop());
      case 'wait': {
        const command = { do: 'wait', ms, contains: 'contains' in opts || args.includes('contains'), gone: args.includes('gone') };
        const rest = args.filter((a) => a !== 'contains' && a !== 'gone');
        if (opts.scene) command.scene = opts.scene;
        if (opts.image) command.image = opts.image;
        if (opts.id) command.id = opts.id;
        if (rest.length) command.text = rest[0];
        return ask(command);
      }
      case 'tap': {
        const command = { do: 'tap', ms };
        if (opts.id) command.id = opts.id;
        else if (opts.at) command.at = pair(opts.at);
        else command.text = args[0];
        if (args.includes('contains')) command.contains = true;
        if (opts.near) command.near = opts.near;
        if (opts.dx) command.dx = Number(opts.dx);
        if (opts.dy) command.dy = Number(opts.dy);
        if (opts.until) command.until = opts.until;
        const reply = await ask(command);
        if (reply.again) reply.said = `nothing happened at the first tap (on the ${reply.widget}): tapped again`;
        return reply;
      }
      case 'wheel': {
        // wheel "text" | id=ID [dx=N] [dy=N] | at=X,Y notches=N
        const command = { do: 'wheel', notches: Number(opts.notches ?? 1) };
        if (opts.id) command.id = opts.id;
        else if (opts.at) command.at = pair(opts.at);
        else command.text = args[0];
        if (opts.dx) command.dx = Number(opts.dx);
        if (opts.dy) command.dy = Number(opts.dy);
        return ask(command);
      }
      case 'offered-day': {
        // offered-day N [at=HH:MM] as NAME: the Nth day the date picker
        // offers by this window's clock, as the date box writes it
        // ("Sun Jan 2"), in {NAME}; the instant of that day at HH:MM
        // (18:00 unless told) in {NAME_instant}.
        if (!opts.as) return { ok: false, error: 'offered-day needs "as NAME"' };
        const c = who.appClock();
        const day = clock.offeredDay(c.zone, c.ms, Number(args[0]), opts.at);
        values[opts.as] = day.label;
        values[`${opts.as}_instant`] = day.instant;
        return { ok: true, said: `${day.label} (${day.instant})` };
      }
      case 'type':
        return ask({ do: 'type', field: args[0], text: args[1] ?? '', submit: args.includes('submit'), ms });
      case 'key':
        return ask({ do: 'key', key: args[0] });
      case 'drag': {
        // drag id=ID [dx=N] [dy=N] | at=X,Y | "text"  by=DX,DY [hold=MS]
        const command = { do: 'drag', by: pair(opts.by) };
        if (opts.id) command.id = opts.id;
        else if (opts.at) command.at = pair(opts.at);
        else command.text = args[0];
        if (opts.dx) command.dx = Number(opts.dx);
        if (opts.dy) command.dy = Number(opts.dy);
        if (opts.hold) command.holdMs = millis(opts.hold, 0);
        if ((opts.dx || opts.dy || opts.hold) && !(who instanceof WebPerson)) {
          return { ok: false, error: 'dx=, dy= and hold= of a drag are for device=web' };
        }
        return ask(command);
      }
      case 'back':
        return ask({ do: 'back' });
      case 'pause':
        // A person's pause: the app runs on meanwhile (a countdown, a fetch).
        await delay(millis(args[0], 1000));
        return { ok: true };
      case 'read': {
        const reply = await ask({ do: 'session', key: args[0] });
        if (reply.ok && opts.as) values[opts.as] = typeof reply.value === 'string' ? reply.value : JSON.stringify(reply.value);
        return reply;
      }
      case 'expect': {
        // expect KEY "value": a session value, as text, within the step's
        // time (a fetch may still be on its way).
        const until = Date.now() + millis(opts.within, 3000);
        for (;;) {
          const reply = await ask({ do: 'session', key: args[0] });
          const shown = !reply.ok ? reply.error : typeof reply.value === 'string' ? reply.value : JSON.stringify(reply.value);
          if (reply.ok && shown === args[1]) return { ok: true };
          if (Date.now() >= until) return { ok: false, error: `${args[0]} is ${shown}, not ${args[1]}` };
          await delay(200);
        }
      }
      default:
        return { ok: false, error: `unknown step: ${verb}` };
    }
  }

  async admin(verb, args, opts, values) {
    const run = spawnSync('node', [path.join(serverDir, 'scripts', 'admin.js'), verb, ...args], { encoding: 'utf8', cwd: serverDir });
    const said = (run.stdout + run.stderr).trim();
    if (run.status !== 0) return { ok: false, error: `admin ${verb}: ${said}` };
    if (opts.as) values[opts.as] = said;
    if (opts.expect && !said.includes(opts.expect)) return { ok: false, error: `admin ${verb} said: ${said}` };
    return { ok: true, said };
  }

  async backend(verb, args, opts, values) {
    const script = { stop: 'stop.sh', start: 'start.sh' }[verb];
    if (script) {
      // A journey that stops the backend gets it started again at the end
      // of the run, whatever happens in between.
      this.backendStopped = verb === 'stop';
      const run = spawnSync(path.join(serverDir, 'scripts', script), [], { encoding: 'utf8', cwd: root });
      return run.status === 0 ? { ok: true } : { ok: false, error: `${script}: ${(run.stdout + run.stderr).trim().slice(-600)}` };
    }
    if (verb === 'guard') {
      // guard as NAME: a new approved Guard, at home in downtown Los Angeles
      // beside the seeded ones, for this run alone; {NAME} is its e-mail.
      const { RestClient } = require(path.join(serverDir, 'lib', 'restClient'));
      const api = new RestClient(this.env);
      const email = `journey.guard.${values.run}.${++this.accounts}@example.test`;
      const password = require('crypto').randomBytes(12).toString('base64url');
      const { results } = await api.request('GET',
        `/classes/_User?where=${encodeURIComponent(JSON.stringify({ username: 'guard.approved@demo.guardbooking.localhost' }))}`, { master: true });
      if (!results.length) return { ok: false, error: 'the seeded approved Guard is missing' };
      const model = results[0];
      const fields = {};
      for (const key of ['UserType', 'answeredQuestions', 'uploadedPics', 'jobType', 'haveGuardCard', 'LawEnforcement',
        'haveDL', 'CPR', 'FireArm', 'Suit', 'Gender', 'Meds', 'medstext', 'Felony', 'Experience', 'Nights', 'Language',
        'location', 'streetDetail', 'street', 'city', 'cityDetail', 'region', 'regionDetail', 'country', 'postalCode']) {
        if (key in model) fields[key] = model[key];
      }
      const made = await api.request('POST', '/users', {
        master: true,
        body: { ...fields, username: email, email, password, firstName: 'Jo', lastName: `Journey ${values.run}`, mobile: '(213) 555-0177' },
      });
      // Its address confirmed, as its owner's link would (a sign-up itself leaves it unconfirmed).
      await api.request('PUT', `/users/${made.objectId}`, { master: true, body: { emailVerified: true } });
      madePasswords.set(email, password);
      const approved = await this.admin('approve', [email], {}, values);
      if (!approved.ok) return approved;
      if (opts.as) values[opts.as] = email;
      return { ok: true, said: `made ${email}` };
    }
    if (verb === 'confirm') {
      // confirm EMAIL: opens the link of the verification mail to that
      // address, as its owner would.
      const { RestClient } = require(path.join(serverDir, 'lib', 'restClient'));
      const api = new RestClient(this.env);
      const mails = await api.call('adminMails', { to: args[0], kind: 'verifyemail' }, { master: true });
      const link = /(https?:\/\/\S+verify_email\S*)/.exec(mails.length ? mails[mails.length - 1].text : '')?.[1];
      if (!link) return { ok: false, error: `no verification mail to ${args[0]}` };
      const page = await fetch(link);
      const text = await page.text();
      if (!/is confirmed/.test(text)) return { ok: false, error: `the link's page: ${text.replace(/\s+/g, ' ').slice(0, 300)}` };
      return { ok: true, said: `${args[0]} confirmed` };
    }
    if (verb === 'client') {
      // client as NAME: a new Client of this run (no card: it books
      // nothing here); {NAME} is its e-mail.
      const { RestClient } = require(path.join(serverDir, 'lib', 'restClient'));
      const api = new RestClient(this.env);
      const email = `journey.client.${values.run}.${++this.accounts}@example.test`;
      const password = require('crypto').randomBytes(12).toString('base64url');
      const { objectId } = await api.call('newclient', {
        username: email, password, firstName: 'Cleo', lastName: `Journey ${values.run}`, mobile: '2135550199',
        stripecustomer: 'none', stripecard: 'none',
      });
      // Its address confirmed, as its owner's link would.
      await api.request('PUT', `/users/${objectId}`, { master: true, body: { emailVerified: true } });
      madePasswords.set(email, password);
      if (opts.as) values[opts.as] = email;
      return { ok: true, said: `made ${email}` };
    }
    if (verb === 'event') {
      // event as NAME client=EMAIL guards=EMAIL,EMAIL [offered=EMAIL,...]
      // in=MINUTES: an event of that Client at City Hall in downtown Los
      // Angeles, starting that many minutes from now on the backend's clock
      // (sooner than the app books, or gone by when negative), its places
      // taken by those Guards and offered to the others, its amount held on
      // the Client's card with held=yes; {NAME} is its id.
      // (A test's way in: the order as the app's three calls leave it.)
      const { RestClient, pointer, geoPoint, date } = require(path.join(serverDir, 'lib', 'restClient'));
      const api = new RestClient(this.env);
      const userId = async (username) => {
        const { results } = await api.request('GET',
          `/classes/_User?where=${encodeURIComponent(JSON.stringify({ username }))}`, { master: true });
        if (!results.length) throw new Error(`no user ${username}`);
        return results[0].objectId;
      };
      const clientId = await userId(opts.client);
      const start = Date.now() + Number(opts.in ?? 20) * 60 * 1000;
      const { objectId } = await api.request('POST', '/classes/ClientEvent', {
        master: true,
        body: {
          client: pointer('_User', clientId), eventSeconds: start / 1000, eventDate: date(start), eventLength: 3,
          numGuards: (opts.guards || '').split(',').filter(Boolean).length || 1, guardType: 1, jobType: 2, attire: 3,
          gender: 'either', language: ['English'], CPR: 'No', baseCost: 35, clientNotes: 'Check in at the south door.',
          status: 'Pending', streetDetail: '200', street: 'N Spring St', city: 'Los Angeles', cityDetail: 'Downtown',
          region: 'CA', regionDetail: 'Los Angeles County', country: 'US', postalCode: '90012',
          timeZone: -28800, timeZoneName: 'America/Los_Angeles', location: geoPoint(34.0537, -118.2428),
          ACL: { [clientId]: { read: true, write: true } },
          // An order finished long ago: offered and mailed, so the backend
          // has nothing of it to finish.
          offeredAt: date(Date.now()), orderMailedAt: date(Date.now()),
        },
      });
      const offer = async (guard, answer) => api.request('POST', '/classes/JobOffer', {
        master: true,
        body: { event: pointer('ClientEvent', objectId), guard: pointer('_User', await userId(guard)), answer,
          // Taken a day ahead, as a booking's places are (a place taken
          // after the start would have ten minutes of its own).
          ...(answer === 'Accepted' ? { answeredAt: date(Math.min(Date.now(), start - 24 * 3600 * 1000)) } : {}), ACL: {} },
      });
      for (const guard of (opts.guards || '').split(',').filter(Boolean)) await offer(guard, 'Accepted');
      for (const guard of (opts.offered || '').split(',').filter(Boolean)) await offer(guard, 'Pending');
      if (opts.held === 'yes') {
        // held=yes: its amount held on the Client's card (which it must
        // have), as the backend's round holds an event that was far ahead.
        await api.request('PUT', `/classes/ClientEvent/${objectId}`, { master: true, body: { paymentState: 'awaiting', authorisedAmount: 0 } });
        await api.call('adminMoneyRound', {}, { master: true });
        const { paymentState } = await api.request('GET', `/classes/ClientEvent/${objectId}`, { master: true });
        if (paymentState !== 'authorised') return { ok: false, error: `the event's amount was not held: ${paymentState}` };
      }
      if (opts.as) values[opts.as] = objectId;
      return { ok: true, said: `event ${objectId}, its start ${opts.in ?? 20} minutes from now` };
    }
    if (verb === 'count') {
      // count CLASS WHERE-JSON is N: the records the backend holds.
      const { RestClient } = require(path.join(serverDir, 'lib', 'restClient'));
      const api = new RestClient(this.env);
      const [className, where] = args;
      const { count } = await api.request('GET',
        `/classes/${encodeURIComponent(className)}?where=${encodeURIComponent(where)}&count=1&limit=0`, { master: true });
      if (opts.as) values[opts.as] = String(count);
      if (opts.is !== undefined && String(count) !== opts.is) {
        return { ok: false, error: `${count} ${className} records where ${where}, not ${opts.is}` };
      }
      return { ok: true, said: `${count} ${className}` };
    }
    if (verb === 'find') {
      // find CLASS WHERE-JSON FIELD [as NAME] [is=VALUE]: a field of the
      // newest match.
      const { RestClient } = require(path.join(serverDir, 'lib', 'restClient'));
      const api = new RestClient(this.env);
      const [className, where, field] = args;
      const { results } = await api.request('GET',
        `/classes/${encodeURIComponent(className)}?where=${encodeURIComponent(where)}&order=-createdAt&limit=1`, { master: true });
      if (!results.length) return { ok: false, error: `no ${className} where ${where}` };
      // A dotted field reads inside a value: eventDate.iso.
      const found = field.split('.').reduce((v, key) => (v === undefined || v === null ? v : v[key]), results[0]);
      const value = String(found);
      if (opts.as) values[opts.as] = value;
      if (opts.is !== undefined && value !== opts.is) return { ok: false, error: `${field} is ${value}, not ${opts.is}` };
      return { ok: true, said: `${field} ${value}` };
    }
    return { ok: false, error: `unknown backend step: ${verb}` };
  }

  async local(verb, args, opts, values) {
    if (verb === 'set') {
      // set NAME "value"
      values[args[0]] = args[1];
      return { ok: true };
    }
    return { ok: false, error: `unknown run step: ${verb}` };
  }

  async play(journey) {
    const dir = path.join(this.options.out, journey.name);
    fs.rmSync(dir, { recursive: true, force: true });
    fs.mkdirSync(dir, { recursive: true });
    const result = { name: journey.name, title: journey.title, steps: [], ok: true, ms: 0 };
    const started = Date.now();
    const missing = journey.needs.filter((n) => !this.results.some((r) => r.name === n && r.ok));
    if (missing.length) {
      result.ok = false;
      result.skipped = `needs ${missing.join(', ')}`;
      return result;
    }
    let last = null;  // the person the last step showed
    const clocks = [];  // each person's clock at its first step here, and at each start
    const clocked = new Set();
    for (let i = 0; i < journey.steps.length; ++i) {
      const step = journey.steps[i];
      let words = step.source;
      let reply;
      try {
        words = resolve(step, this.values).words;
        reply = await this.step(step, this.values);
      } catch (error) {
        reply = { ok: false, error: error.message };
      }
      if (this.people[step.actor]) last = this.people[step.actor];
      if (last && last.running() && (!clocked.has(last.role) || (reply.ok && step.actor === last.role && resolve(step, this.values).verb === 'start'))) {
        clocked.add(last.role);
        clocks.push(last.clockWords());
      }
      const entry = { words, ok: reply.ok, error: reply.error, said: reply.said };
      const shotOf = last && last.running() ? last : null;
      if (shotOf) {
        const file = `${String(i + 1).padStart(2, '0')}-${shotOf.role}.png`;
        try {
          const shot = await shotOf.send({ do: 'shot', file: path.join(dir, file) }, kAnswerSlackMs);
          if (shot.ok) entry.picture = file;
        } catch { /* the app is gone; the step says why */ }
      }
      result.steps.push(entry);
      const mark = reply.ok ? 'ok  ' : 'FAIL';
      console.log(`  ${mark} ${words}${reply.ok ? '' : `\n       ${reply.error}`}${reply.said && reply.again ? `\n       (${reply.said})` : ''}`);
      if (!reply.ok) {
        result.ok = false;
        if (reply.dump) {
          fs.writeFileSync(path.join(dir, 'failure.json'), JSON.stringify(reply.dump, null, 2));
          entry.dump = 'failure.json';
          console.log(`       scene ${reply.dump.scene}; shown: ${reply.dump.texts.map((t) => t.text).filter(Boolean).slice(0, 40).join(' | ')}`);
          if (reply.dump.alerts.length) console.log(`       alerts: ${JSON.stringify(reply.dump.alerts)}`);
        }
        break;
      }
    }
    result.ms = Date.now() - started;
    result.clocks = clocks;
    return result;
  }

  // Quits every app still running; answers the failures of those that did
  // not end cleanly.
  async stopAll() {
    const verdicts = await Promise.all(Object.values(this.people).map(async (p) => p.quitVerdict(await p.stop())));
    if (this.backendStopped) spawnSync(path.join(serverDir, 'scripts', 'start.sh'), [], { cwd: root, stdio: 'ignore' });
    return verdicts.filter((v) => !v.ok);
  }
}

// ---------------------------------------------------------------- the page

function escapeHtml(text) {
  return String(text ?? '').replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' }[c]));
}

function writePage(out, results) {
  const rows = results.map((r) => {
    const status = r.skipped ? `skipped (${escapeHtml(r.skipped)})` : r.ok ? 'passed' : 'FAILED';
    const cells = r.steps.map((s) => `
      <figure class="${s.ok ? 'ok' : 'fail'}">
        ${s.picture ? `<a href="${escapeHtml(r.name)}/${escapeHtml(s.picture)}"><img src="${escapeHtml(r.name)}/${escapeHtml(s.picture)}" loading="lazy"></a>` : '<div class="none"></div>'}
        <figcaption>${escapeHtml(s.words)}${s.said ? `<br><small>${escapeHtml(s.said)}</small>` : ''}${s.ok ? '' : `<br><b>${escapeHtml(s.error)}</b>${s.dump ? ` (<a href="${escapeHtml(r.name)}/${s.dump}">what was shown</a>)` : ''}`}</figcaption>
      </figure>`).join('');
    return `
  <section class="${r.ok ? 'ok' : 'fail'}">
    <h2>${escapeHtml(r.title || r.name)} <span>${escapeHtml(r.name)} · ${status} · ${(r.ms / 1000).toFixed(1)} s</span></h2>
    ${r.clocks && r.clocks.length ? `<p class="clock">${r.clocks.map(escapeHtml).join(' · ')}</p>` : ''}
    <div class="row">${cells}</div>
  </section>`;
  }).join('');
  const page = `<!doctype html>
<html><head><meta charset="utf-8"><title>Journeys</title>
<style>
body { font-family: sans-serif; background: #11131a; color: #eee; margin: 1em; }
h2 { font-size: 1.1em; margin: 1.2em 0 .4em; } h2 span { color: #999; font-weight: normal; font-size: .85em; }
section.fail h2 span { color: #f66; }
p.clock { color: #bbb; font-size: .8em; margin: 0 0 .4em; }
.row { display: flex; gap: .6em; overflow-x: auto; padding-bottom: .6em; }
figure { margin: 0; flex: 0 0 170px; } img, .none { width: 170px; border: 1px solid #333; background: #000; }
.none { height: 302px; } figure.fail img { border-color: #f44; }
figcaption { font-size: .75em; margin-top: .3em; word-break: break-word; } b { color: #f66; font-weight: normal; }
</style></head><body>
<h1>Journeys <small>${new Date().toISOString()}</small></h1>${rows}
</body></html>
`;
  fs.writeFileSync(path.join(out, 'index.html'), page);
}

// ---------------------------------------------------------------- main

async function main() {
  const options = parseArgs(process.argv.slice(2));
  options.app = path.resolve(options.app);
  options.resources = path.resolve(options.resources);
  options.out = path.resolve(options.out);
  fs.mkdirSync(options.out, { recursive: true });
  fs.rmSync(path.join(options.out, 'people'), { recursive: true, force: true });
  for (const log of fs.readdirSync(options.out).filter((f) => f.endsWith('.log'))) fs.rmSync(path.join(options.out, log));

  const files = fs.readdirSync(__dirname).filter((f) => f.endsWith('.journey'))
    .sort((a, b) => parseInt(a, 10) - parseInt(b, 10) || a.localeCompare(b));
  const wanted = options.journeys.length
    ? options.journeys.map((name) => {
      const file = files.find((f) => f === `${name}.journey` || f.startsWith(`${name}-`));
      if (!file) throw new Error(`no journey ${name}`);
      return file;
    })
    : files;
  const run = new Run(options);
  const stop = async () => { await run.stopAll(); process.exit(1); };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
  try {
    for (const file of wanted) {
      const journey = parseJourney(path.join(__dirname, file));
      console.log(`journey ${journey.name}: ${journey.title}`);
      const result = await run.play(journey);
      run.results.push(result);
      for (const words of result.clocks ?? []) console.log(`  ${words}`);
      console.log(`  ${result.skipped ? `skipped: ${result.skipped}` : result.ok ? 'passed' : 'FAILED'} in ${(result.ms / 1000).toFixed(1)} s`);
      writePage(options.out, run.results);
    }
  } finally {
    const unclean = await run.stopAll();
    for (const verdict of unclean) console.log(`  FAIL at the end of the run: ${verdict.error}`);
    if (unclean.length) run.results.push({ name: 'end', ok: false });
  }
  console.log(`the page: ${path.join(options.out, 'index.html')}`);
  process.exit(run.results.every((r) => r.ok) ? 0 : 1);
}

main().catch((error) => {
  console.error(error.stack || error.message);
  process.exit(2);
});

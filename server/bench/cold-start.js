#!/usr/bin/env node
'use strict';
// Cold starts of the desktop app, each a fresh process: the time from
// process start to the first frame drawn, and (with the intro video skipped,
// --simulator=1) to the welcome menu drawn and taking a tap, and to the
// signed-in home list of a demo account; resident memory on the menu and the
// CPU the app uses while the menu sits still. The app tells its moments
// itself (--print-startup-marks); this harness adds the time from the spawn
// to the app's main(), so that each figure counts from process start.
//
//   node cold-start.js --program APP --rounds N [--home-user EMAIL --home-scene NAME] -- APP OPTIONS...
//
// The demo account's password comes in the environment
// (GUARDAPP_DEMO_PASSWORD), as the app takes it. Run it on a display
// (tools/bench.sh runs it under Xvfb).
const { spawn } = require('child_process');
const stats = require('./stats');
const common = require('./common');

// What the menu waits for by design before it is interactive with the video
// skipped: the timers 100 + 100 ms and the fades 400 ms out and 400 ms in.
const MENU_WAITS_MS = 1000;

// One start of the app; resolves with its marks (name -> fields) once the
// program ends, each with `at`, the harness's own time from the spawn.
function start(program, args, { until, timeoutMs = 30000 } = {}) {
  return new Promise((resolve, reject) => {
    const began = process.hrtime.bigint();
    const child = spawn(program, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    const marks = {};
    let pending = '';
    const timer = setTimeout(() => { child.kill('SIGTERM'); }, timeoutMs);
    child.stderr.on('data', (chunk) => {
      const at = Number(process.hrtime.bigint() - began) / 1e6;
      pending += chunk.toString();
      let newline;
      while ((newline = pending.indexOf('\n')) >= 0) {
        const line = pending.slice(0, newline);
        pending = pending.slice(newline + 1);
        const match = /^startup-mark (\S+)(.*)$/.exec(line);
        if (!match) continue;
        const fields = { at };
        for (const [, key, value] of match[2].matchAll(/(\S+)=(\S+)/g)) {
          fields[key] = Number.isNaN(Number(value)) ? value : Number(value);
        }
        marks[match[1]] = fields;
        if (until && match[1] === until) child.kill('SIGTERM');
      }
    });
    child.on('error', (error) => { clearTimeout(timer); reject(error); });
    child.on('exit', () => {
      clearTimeout(timer);
      resolve(marks);
    });
  });
}

// The app's own time of a mark plus what came before its main(): the spawn
// to the first mark as the harness saw it, less the app's own count there.
function fromProcessStart(marks, name) {
  const mark = marks[name];
  const first = marks['first-frame'];
  if (!mark || !first) return undefined;
  const beforeMain = Math.max(0, first.at - first.ms);
  return beforeMain + mark.ms;
}

async function main() {
  const values = common.options(
    'usage: node cold-start.js --program APP --rounds N [--home-user EMAIL --home-scene NAME] -- APP OPTIONS...',
    { program: { required: true }, rounds: { default: '5' }, 'home-user': {}, 'home-scene': {} }, { rest: true });
  const o = {
    program: values.program, rounds: common.count(values, 'rounds'), homeUser: values['home-user'],
    homeScene: values['home-scene'], appArgs: values.rest,
  };
  const base = [...o.appArgs, '--print-startup-marks', '--quit-after-marks'];
  const series = { video: [], first: [], menu: [], rss: [], peak: [], threads: [], cpu: [], home: [] };
  let libraries = null;
  let menuScene = '';
  let homeScene = '';
  for (let round = 0; round < o.rounds; round += 1) {
    // The intro video plays: the first frame only.
    const withVideo = await start(o.program, [...o.appArgs, '--print-startup-marks'], { until: 'first-frame' });
    const video = fromProcessStart(withVideo, 'first-frame');
    if (video !== undefined) series.video.push(video);

    const skipped = await start(o.program, [...base, '--simulator=1']);
    const first = fromProcessStart(skipped, 'first-frame');
    const menu = fromProcessStart(skipped, 'interactive');
    if (first !== undefined) series.first.push(first);
    if (menu !== undefined) { series.menu.push(menu); menuScene = skipped.interactive.scene; }
    if (skipped.memory) {
      series.rss.push(skipped.memory['rss-mb']);
      if (skipped.memory['peak-mb'] !== undefined) series.peak.push(skipped.memory['peak-mb']);
      series.threads.push(skipped.memory.threads);
    }
    if (skipped.libraries) libraries = skipped.libraries;
    if (skipped['idle-cpu']) series.cpu.push(skipped['idle-cpu'].percent);

    if (o.homeUser && process.env.GUARDAPP_DEMO_PASSWORD) {
      const signedIn = await start(o.program, [...o.appArgs, '--simulator=1', `--demo-login=${o.homeUser}`,
        `--print-startup-marks=${o.homeScene}`, '--quit-after-marks'], { until: 'interactive' });
      const home = fromProcessStart(signedIn, 'interactive');
      if (home !== undefined) { series.home.push(home); homeScene = signedIn.interactive.scene; }
    }
  }
  const rows = [
    stats.row('desktop cold start: first frame (intro video)', series.video, { budget: '<= 250 ms' }),
    stats.row('desktop cold start: first frame (video skipped)', series.first, { budget: '<= 250 ms' }),
    stats.row(`desktop cold start: ${menuScene || 'menu'} interactive (video skipped)`, series.menu, {
      budget: '<= waits + 150 ms', limit: { value: MENU_WAITS_MS + 150 },
      note: `waits ${MENU_WAITS_MS} ms: timers 100 + 100, fades 400 out + 400 in` }),
  ];
  if (o.homeUser) {
    rows.push(stats.row(`desktop cold start: demo sign-in to ${homeScene || o.homeScene} interactive`, series.home, {
      note: 'signs in from the menu' }));
  }
  const threads = stats.figures(series.threads).median;
  const mapped = libraries
    ? [['media', 'the media libraries'], ['gl', 'OpenGL'], ['web', 'the web engine']]
      .filter(([kind]) => libraries[kind] === 1).map(([, name]) => name).join(', ') || 'none of media, OpenGL, web'
    : 'not told';
  rows.push(stats.row('desktop resident memory on the menu', series.rss, { unit: 'MB', budget: '<= 150 MB',
    note: `${threads} threads; mapped: ${mapped}` }));
  rows.push(stats.row('  the peak resident memory up to then', series.peak, { unit: 'MB' }));
  rows.push(stats.row('desktop idle CPU, still menu', series.cpu, { unit: '%', budget: '< 1 %' }));
  for (const row of rows) stats.print(row);
}

main().catch((error) => {
  console.error(`cold-start: ${error.message}`);
  process.exit(1);
});

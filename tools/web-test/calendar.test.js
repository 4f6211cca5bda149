// The web device's calendar (platform/web/browser_library.js) on a zone
// with daylight saving, in Node, whose Date is the browser's: the fields of
// instants, wall times back to instants across both changes of 2027, and
// fields out of range.
'use strict';
process.env.TZ = 'America/Los_Angeles';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

function loadLibrary() {
  const library = {};
  const heap = new ArrayBuffer(1024);
  const context = {
    LibraryManager: { library },
    mergeInto: (into, functions) => Object.assign(into, functions),
    HEAP32: new Int32Array(heap),
    Intl, Date, Math,
  };
  vm.runInNewContext(fs.readFileSync(path.join(__dirname, '..', '..', 'platform', 'web', 'browser_library.js'), 'utf8'),
                     context);
  return { library, HEAP32: context.HEAP32 };
}

const { library, HEAP32 } = loadLibrary();
const utc = (y, mo, d, h, mi, s = 0) => Date.UTC(y, mo - 1, d, h, mi, s) / 1000;

test('the fields of an instant in the zone, with the weekday, the day of the year and daylight saving', () => {
  const cases = [
    // instant, [year, month, day, hour, minute, second, weekday (1 = Sunday), yearDay, dst]
    [utc(2027, 1, 1, 7, 59, 59), [2026, 12, 31, 23, 59, 59, 5, 365, 0]],
    [utc(2027, 7, 4, 19, 30), [2027, 7, 4, 12, 30, 0, 1, 185, 1]],
    [utc(2028, 2, 29, 20, 0), [2028, 2, 29, 12, 0, 0, 3, 60, 0]],
  ];
  for (const [instant, fields] of cases) {
    library.web_local_fields(instant, 0);
    assert.deepStrictEqual(Array.from(HEAP32.slice(0, 9)), fields, `at ${new Date(instant * 1000).toISOString()}`);
  }
  assert.strictEqual(library.web_utc_offset(utc(2027, 7, 4, 19, 30)), -7 * 3600);
  assert.strictEqual(library.web_utc_offset(utc(2027, 1, 4, 19, 30)), -8 * 3600);
});

test('a wall time back to its instant: rolled over, skipped by the spring change, seen twice in the autumn', () => {
  const cases = [
    ['an ordinary time', [2027, 7, 4, 12, 30, 0], utc(2027, 7, 4, 19, 30)],
    ['day 32 of January', [2027, 1, 32, 9, 0, 0], utc(2027, 2, 1, 17, 0)],
    ['month 13', [2026, 13, 1, 0, 0, 0], utc(2027, 1, 1, 8, 0)],
    ['minute 90', [2027, 7, 4, 12, 90, 0], utc(2027, 7, 4, 20, 30)],
    ['in the skipped hour: when the clocks jumped', [2027, 3, 14, 2, 30, 0], utc(2027, 3, 14, 10, 0)],
    ['in the hour seen twice: its first', [2027, 11, 7, 1, 30, 0], utc(2027, 11, 7, 8, 30)],
  ];
  for (const [name, fields, instant] of cases) {
    assert.strictEqual(library.web_from_local_fields(...fields), instant, name);
  }
});

test('a named zone (an event\'s place) reads as the browser\'s own does, whatever the browser\'s zone', () => {
  const clock = library.$zoneClock;
  // Tokyo has no daylight saving; Los Angeles named gives what the own zone gives.
  assert.deepStrictEqual(Array.from(clock.fields('Asia/Tokyo', utc(2027, 12, 31, 15, 30))), [2028, 1, 1, 0, 30, 0, 7, 1, 0]);
  assert.deepStrictEqual(Array.from(clock.fields('America/Los_Angeles', utc(2027, 7, 4, 19, 30))), [2027, 7, 4, 12, 30, 0, 1, 185, 1]);
  assert.strictEqual(clock.offset('Asia/Kolkata', utc(2027, 1, 1, 0, 0)), 5.5 * 3600);
  const cases = [
    ['an ordinary time', 'Asia/Tokyo', [2028, 1, 1, 0, 30, 0], utc(2027, 12, 31, 15, 30)],
    ['day 32 of January', 'America/Los_Angeles', [2027, 1, 32, 9, 0, 0], utc(2027, 2, 1, 17, 0)],
    ['in the skipped hour: when the clocks jumped', 'America/Los_Angeles', [2027, 3, 14, 2, 30, 0], utc(2027, 3, 14, 10, 0)],
    ['in the hour seen twice: its first', 'America/Los_Angeles', [2027, 11, 7, 1, 30, 0], utc(2027, 11, 7, 8, 30)],
    ['Berlin, the hour seen twice', 'Europe/Berlin', [2027, 10, 31, 2, 30, 0], utc(2027, 10, 31, 0, 30)],
  ];
  for (const [name, zone, fields, instant] of cases) assert.strictEqual(clock.fromFields(zone, ...fields), instant, name);
  assert.strictEqual(clock.abbreviation('America/Los_Angeles', utc(2027, 1, 4, 19, 30)), 'PST');
  assert.strictEqual(clock.abbreviation('America/Los_Angeles', utc(2027, 7, 4, 19, 30)), 'PDT');
  assert.match(clock.abbreviation('Asia/Tokyo', utc(2027, 7, 4, 19, 30)), /^(JST|\+09)$/);
  assert.ok(clock.known('Asia/Tokyo'));
  assert.ok(!clock.known('Mars/Olympus'));
});

'use strict';
// The pinned clocks' arithmetic, at the awkward times: node --test journeys/
const test = require('node:test');
const assert = require('node:assert');
const { pinnedInstant, offeredDay, isoText } = require('./clock');

const la = 'America/Los_Angeles';
const at = (iso) => Date.parse(iso);
const iso = (ms) => new Date(ms).toISOString();

test('a time of day is the next one in the zone', () => {
  // 09:40 and 14:00 in Los Angeles.
  assert.strictEqual(iso(pinnedInstant('13:00', la, at('2027-01-01T17:40:00Z'))), '2027-01-01T21:00:00.000Z');
  assert.strictEqual(iso(pinnedInstant('13:00', la, at('2027-01-01T22:00:00Z'))), '2027-01-02T21:00:00.000Z');
  assert.strictEqual(iso(pinnedInstant('23:30', 'Asia/Tokyo', at('2027-01-01T17:40:00Z'))), '2027-01-02T14:30:00.000Z');
});

test('a day of the year is the one the backend can book from', () => {
  const cases = [
    // The last one, ten hours ago; then the next one, whose bookings
    // still lie within a year.
    ['2027-01-01T17:40:00Z', '2027-01-01T07:30:00.000Z'],
    ['2027-06-01T12:00:00Z', '2028-01-01T07:30:00.000Z'],
    // 2 January of a leap year: the last one is too old, the next one more
    // than 364 days ahead; the next one's day at 00:30 is not.
    ['2028-01-02T21:00:00Z', '2028-12-31T08:30:00.000Z'],
  ];
  for (const [now, pinned] of cases) assert.strictEqual(iso(pinnedInstant('12-31T23:30', la, at(now))), pinned, now);
});

test('a daylight-saving day is the next day the zone changes its offset', () => {
  assert.strictEqual(iso(pinnedInstant('dstT00:30', la, at('2027-01-01T17:40:00Z'))), '2027-03-14T08:30:00.000Z');
  assert.strictEqual(iso(pinnedInstant('dstT00:30', la, at('2027-04-01T00:00:00Z'))), '2027-11-07T07:30:00.000Z');
  assert.throws(() => pinnedInstant('dstT00:30', 'UTC', at('2027-01-01T00:00:00Z')), /changes its offset on no day/);
});

test('the offered days start 6 hours ahead and run into the next year', () => {
  assert.deepStrictEqual(offeredDay(la, at('2027-01-01T21:00:00Z'), 2), { label: 'Sat Jan 2', instant: '2027-01-03T02:00:00.000Z' });
  assert.deepStrictEqual(offeredDay(la, at('2028-01-01T07:30:00Z'), 2), { label: 'Sun Jan 2', instant: '2028-01-03T02:00:00.000Z' });
  // Across the change: 18:00 on 15 March is daylight time.
  assert.deepStrictEqual(offeredDay(la, at('2027-03-14T08:30:00Z'), 2), { label: 'Mon Mar 15', instant: '2027-03-16T01:00:00.000Z' });
  assert.strictEqual(offeredDay(la, at('2027-06-30T12:00:00Z'), 1).label, 'Wed June 30');
});

test('the instant is written as the app reads it', () => {
  assert.strictEqual(isoText(la, at('2028-01-01T07:30:00Z')), '2027-12-31T23:30:00-08:00');
  assert.strictEqual(isoText('Asia/Kolkata', at('2028-01-01T07:30:00Z')), '2028-01-01T13:00:00+05:30');
});

'use strict';
// The benchmarks' verdict on a row: its budget read against its figures.
const { it } = require('node:test');
const assert = require('node:assert/strict');
const { verdict } = require('../bench/verdict');

it('judges a row against the budget it states, the limit it names or its own word', () => {
  const ms = (median, p95, more = {}) => ({ what: 'row', unit: 'ms', median, p95, ...more });
  const cases = [
    // [what, row, verdict]
    ['p95 within', ms(40, 50, { budget: 'p95 <= 50 ms' }), 'met'],
    ['p95 beyond, median within', ms(40, 51, { budget: 'p95 <= 50 ms' }), 'missed'],
    ['the p95 unless another figure is named', ms(4, 6, { budget: '<= 5 ms' }), 'missed'],
    ['the median named', ms(4, 6, { budget: 'median <= 5 ms' }), 'met'],
    ['p99 named, the row has none', ms(4, 6, { budget: 'p99 <= 8 ms' }), '?'],
    ['p99 named', ms(4, 6, { budget: 'p99 <= 8 ms', p99: 9.5 }), 'missed'],
    ['strictly below', { unit: '%', median: 1, p95: 1, budget: '< 1 %' }, 'missed'],
    ['another unit than the row\'s', { unit: 'MB', median: 1, p95: 1, budget: '<= 150 ms' }, '?'],
    ['ratio at both figures', ms(9, 9, { peerMedian: 10, peerP95: 9.5, budget: 'ratio <= 0.9 at median and p95' }), 'missed'],
    ['ratio within', ms(9, 9, { peerMedian: 10, peerP95: 10, budget: 'ratio <= 0.9 at median and p95' }), 'met'],
    ['ratio without a peer', ms(9, 9, { budget: 'ratio <= 0.9 at median and p95' }), '?'],
    ['a limit the row names', ms(900, 1200, { budget: '<= waits + 150 ms', limit: { value: 1150 } }), 'missed'],
    ['the row\'s own word', ms(0, 0, { budget: 'no new offers', met: true }), 'met'],
    ['a budget not understood', ms(1, 1, { budget: 'about right' }), '?'],
    ['no figure', { unit: 'ms', budget: '<= 5 ms' }, '?'],
    ['no budget', ms(1, 1, { budget: '' }), ''],
  ];
  for (const [what, row, expected] of cases) assert.equal(verdict(row), expected, what);
});

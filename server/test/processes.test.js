'use strict';
// How many server processes run and how many threads each hashes on.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { processCount, poolThreads } = require('../lib/processes');

describe('server processes', () => {
  it('runs one per core by default, within bounds, and shares the cores among their pools', () => {
    const cases = [
      // setting, cores, processes, threads each
      ['auto', 15, 8, 2],
      ['auto', 4, 4, 2],
      ['auto', 1, 1, 2],
      ['2', 15, 2, 8],
      ['1', 64, 1, 16],
      ['20', 15, 8, 2],
      ['0', 15, 1, 15],
      ['many', 15, 1, 15],
    ];
    for (const [setting, cores, processes, threads] of cases) {
      const settings = { PARSE_PROCESSES: setting };
      assert.equal(processCount(settings, cores), processes, `${setting} on ${cores} cores`);
      assert.equal(poolThreads(settings, cores), threads, `${setting} on ${cores} cores: threads`);
    }
  });
});

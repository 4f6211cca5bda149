'use strict';
// Background work that one server process at a time does, under a named
// lock: `once` for the periodic sweep (when another process is at it, this
// one skips the round and answers undefined), `now` for the administrator
// (waits for a run under way, then runs).
const runtime = require('../../lib/runtime');

function exclusiveWork(lockName, work) {
  return {
    once: (options) => runtime.locks.ifFree(lockName, () => work(options)),
    now: (options) => runtime.locks.withLock(lockName, () => work(options)),
  };
}

module.exports = { exclusiveWork };

'use strict';
// The server processes of one backend: how many there are, the port each
// one listens on and which of them this process is. One process listens on
// PARSE_PORT itself; several listen on ports of their own, counted up from
// PARSE_PROCESS_BASE_PORT, behind the load balancer on PARSE_PORT.
//
// PARSE_PROCESSES is a number, or "auto": one process per core of the
// machine, at most MAX_PROCESSES. Each process hashes passwords on its own
// thread pool (libuv's, which the bcrypt binding runs on), sized so that
// all of them together keep every core busy and no more.
//
// Run as a program, `node lib/processes.js ports` prints the ports, one
// line, for the scripts; `node lib/processes.js threads` the size of each
// process's thread pool.
const os = require('os');

const MAX_PROCESSES = 8;
// Below this the pool would wait on files and look-ups behind the hashing.
const LEAST_THREADS = 2;
const MOST_THREADS = 16;

function cores() {
  return Math.max(1, typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length);
}

function processCount(settings, machineCores = cores()) {
  const asked = String(settings.PARSE_PROCESSES ?? '').trim();
  const n = asked === 'auto' ? machineCores : Math.floor(Number(asked) || 1);
  return Math.min(MAX_PROCESSES, Math.max(1, n));
}

function processPorts(settings) {
  const count = processCount(settings);
  if (count === 1) return [Number(settings.PARSE_PORT)];
  const base = Number(settings.PARSE_PROCESS_BASE_PORT) || Number(settings.PARSE_PORT) + 1;
  return Array.from({ length: count }, (_, i) => base + i);
}

// Threads of each process's pool: the cores shared among the processes.
function poolThreads(settings, machineCores = cores()) {
  const share = Math.ceil(machineCores / processCount(settings, machineCores));
  return Math.min(MOST_THREADS, Math.max(LEAST_THREADS, share));
}

// This process's number, 0 for the first (set by scripts/start.sh).
function processIndex(settings, env = process.env) {
  const index = Math.floor(Number(env.PARSE_PROCESS_INDEX) || 0);
  return Math.min(processCount(settings) - 1, Math.max(0, index));
}

module.exports = { processCount, processPorts, processIndex, poolThreads, MAX_PROCESSES };

if (require.main === module) {
  const settings = require('./settings').read();
  if (process.argv[2] === 'ports') console.log(processPorts(settings).join(' '));
  else if (process.argv[2] === 'threads') console.log(poolThreads(settings));
  else {
    console.error('usage: node lib/processes.js ports|threads');
    process.exit(2);
  }
}

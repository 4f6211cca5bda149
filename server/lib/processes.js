'use strict';
// The server processes of one backend: how many there are, the port each
// one listens on and which of them this process is. One process listens on
// PARSE_PORT itself; several listen on ports of their own, counted up from
// PARSE_PROCESS_BASE_PORT, behind the load balancer on PARSE_PORT. The
// first process also hosts the push relay.
//
// Run as a program, `node lib/processes.js ports` prints the ports, one
// line, for the scripts.
const MAX_PROCESSES = 8;

function processCount(settings) {
  const n = Math.floor(Number(settings.PARSE_PROCESSES) || 1);
  return Math.min(MAX_PROCESSES, Math.max(1, n));
}

function processPorts(settings) {
  const count = processCount(settings);
  if (count === 1) return [Number(settings.PARSE_PORT)];
  const base = Number(settings.PARSE_PROCESS_BASE_PORT) || Number(settings.PARSE_PORT) + 1;
  return Array.from({ length: count }, (_, i) => base + i);
}

// This process's number, 0 for the first (set by scripts/start.sh).
function processIndex(settings, env = process.env) {
  const index = Math.floor(Number(env.PARSE_PROCESS_INDEX) || 0);
  return Math.min(processCount(settings) - 1, Math.max(0, index));
}

module.exports = { processCount, processPorts, processIndex };

if (require.main === module) {
  const settings = require('./settings').read();
  if (process.argv[2] === 'ports') console.log(processPorts(settings).join(' '));
  else {
    console.error('usage: node lib/processes.js ports');
    process.exit(2);
  }
}

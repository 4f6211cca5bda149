'use strict';
// Where the local backend keeps its state: <repo>/.state/backend, next to
// the server folder's parent. Everything under it is generated at run time.
const path = require('path');

const serverDir = path.resolve(__dirname, '..');
const repoDir = path.resolve(serverDir, '..');
// BACKEND_STATE_DIR puts a second server's state elsewhere (the benchmarks'
// server on its own database).
const stateDir = process.env.BACKEND_STATE_DIR
  ? path.resolve(process.env.BACKEND_STATE_DIR)
  : path.join(repoDir, '.state', 'backend');

module.exports = {
  serverDir,
  repoDir,
  stateDir,
  settingsFile: path.join(stateDir, 'settings.env'),
  demoAccountsFile: path.join(stateDir, 'demo-accounts.txt'),
  // Where an earlier version kept the mails and the pushes (taken into the
  // database at start).
  outboxDir: path.join(stateDir, 'outbox'),
  pushesFile: path.join(stateDir, 'pushes.jsonl'),
  filesDir: path.join(stateDir, 'files'),
  logsDir: path.join(stateDir, 'logs'),
  pgDir: path.join(stateDir, 'pg'),
  // The app for the web device as its build leaves it (tools/web.sh).
  webAppDir: path.join(repoDir, 'build', 'web', 'app'),
  // Of server process n (0 the first).
  pidFileOf: (n) => path.join(stateDir, n ? `parse-server-${n}.pid` : 'parse-server.pid'),
  parseLogsDirOf: (n) => path.join(stateDir, 'logs', n ? `parse-${n}` : 'parse'),
};

'use strict';
// A server process that dies is started again by scripts/start.sh on its
// own: the others keep running (and serving, behind the balancer) all the
// while, and no request through the balancer fails.
const { describe, it, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { execFile } = require('child_process');
const paths = require('../lib/paths');
const h = require('../testing/helpers');
const { processPorts } = require('../lib/processes');

const ports = processPorts(h.settings);
const startScript = path.join(__dirname, '..', 'scripts', 'start.sh');

const pidOf = (index) => Number(fs.readFileSync(paths.pidFileOf(index), 'utf8').trim());
const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

function run(script, args = []) {
  return new Promise((resolve, reject) => {
    execFile(script, args, { timeout: 120000 }, (error, stdout, stderr) => (error
      ? reject(new Error(`${script} failed: ${stderr}`)) : resolve(stdout)));
  });
}

// Requests through the balancer until `until` settles; the failed ones.
async function requestsDuring(until, token) {
  let settled = false;
  until.finally(() => { settled = true; }).catch(() => {});
  const failures = [];
  let count = 0;
  while (!settled) {
    count += 1;
    try {
      // The questions, read with a session: Parse answers it, no cache.
      const response = await fetch(`${h.settings.PARSE_SERVER_URL}/classes/questions?limit=1`, {
        headers: { 'X-Parse-Application-Id': h.settings.PARSE_APP_ID, 'X-Parse-REST-API-Key': h.settings.PARSE_REST_KEY,
          'X-Parse-Session-Token': token },
      });
      if (response.status !== 200) failures.push(`HTTP ${response.status}`);
      await response.arrayBuffer();
    } catch (error) {
      failures.push(error.cause?.code || error.message);
    }
  }
  await until;
  return { count, failures };
}

after(h.cleanup);

describe('restarting what is down', { skip: ports.length < 2 && 'one server process (no balancer)' }, () => {
  it('starts the killed process again and leaves the other serving', async () => {
    const { sessionToken } = await h.makeClient('restart');
    const [survivor, victim] = [pidOf(0), pidOf(1)];
    process.kill(victim, 'SIGKILL');
    const { count, failures } = await requestsDuring(run(startScript), sessionToken);
    assert.deepEqual(failures, [], `${failures.length} of ${count} requests failed`);
    assert.ok(count > 0);
    assert.equal(pidOf(0), survivor, 'the running process kept');
    assert.ok(alive(survivor));
    assert.notEqual(pidOf(1), victim);
    assert.ok(alive(pidOf(1)), 'the killed process started again');
    const health = await fetch(`http://127.0.0.1:${ports[1]}/parse/health`);
    assert.equal(health.status, 200);
  });

  it('restarts every process in turn without a failed request (--rolling)', async () => {
    const before = ports.map((_, i) => pidOf(i));
    const { sessionToken } = await h.makeClient('rolling');
    const { count, failures } = await requestsDuring(run(startScript, ['--rolling']), sessionToken);
    assert.deepEqual(failures, [], `${failures.length} of ${count} requests failed`);
    ports.forEach((_, i) => {
      assert.notEqual(pidOf(i), before[i], `process ${i + 1} restarted`);
      assert.ok(alive(pidOf(i)));
    });
  });
});

'use strict';
// Cloud functions answer with their own errors; a fault inside answers a
// plain text, never the internal one (no running backend needed).
const { it } = require('node:test');
const assert = require('node:assert/strict');

global.Parse = require('parse/node');
const { guarded } = require('../cloud/lib/guarded');

it('passes the functions\' own answers and hides internal faults', async () => {
  const own = new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'Only a Client may do this.');
  await assert.rejects(guarded('f', async () => { throw own; })({}), own);
  await assert.rejects(guarded('f', async () => { throw 202; })({}), (e) => e === 202);
  const quiet = console.error;
  console.error = () => {};
  try {
    await assert.rejects(guarded('f', async () => null.field)({}), (e) => e instanceof Parse.Error
      && e.code === 1 && e.message === 'The service could not do this just now; please try again.');
  } finally {
    console.error = quiet;
  }
  assert.equal(await guarded('f', async () => 'done')({}), 'done');
});

'use strict';
// Cloud functions answer with their own errors only: the Parse errors they
// throw and the bare numbers of "newclient". Anything else (a fault in the
// code, a database failure) is logged here, redacted, and the client gets a
// plain text instead of the internal one.
const { redact } = require('../../lib/redact');

const INTERNAL_TEXT = 'The service could not do this just now; please try again.';

function isOwnAnswer(error) {
  return error instanceof Parse.Error || typeof error === 'number' || typeof error === 'string';
}

function guarded(name, handler) {
  return async (request) => {
    try {
      return await handler(request);
    } catch (error) {
      if (isOwnAnswer(error)) throw error;
      console.error(new Date().toISOString(), `cloud function ${name} failed:`, redact(error));
      throw new Parse.Error(Parse.Error.INTERNAL_SERVER_ERROR, INTERNAL_TEXT);
    }
  };
}

// The functions defined, by name, as Parse runs them (for cloud code that
// takes a step of another function as its caller would).
const defined = new Map();

// Makes every Parse.Cloud.define after this call go through guarded().
function guardAllFunctions() {
  const define = Parse.Cloud.define.bind(Parse.Cloud);
  Parse.Cloud.define = (name, handler, validator) => {
    const run = guarded(name, handler);
    defined.set(name, run);
    return define(name, run, validator);
  };
}

// The handler of a defined function: run({ params, user, master, functionName }).
function definedFunction(name) {
  const run = defined.get(name);
  if (!run) throw new Error(`no cloud function ${name}`);
  return run;
}

module.exports = { definedFunction, guardAllFunctions, guarded, INTERNAL_TEXT };

'use strict';
// What the benchmarks that drive a running backend share: their options,
// read with util.parseArgs (--help prints the usage; an unknown option, a
// missing one or one without its value is refused), and the backend's
// address and keys from its settings (BACKEND_STATE_DIR chooses which
// backend).
const { parseArgs } = require('util');

// spec: name -> { default?, required? } (every option takes a value);
// answers the values by name. With `rest`, the words after `--` are
// another program's and come back as values.rest.
function options(usage, spec, { rest = false } = {}) {
  const refuse = (text) => {
    console.error(`${text}\n${usage}`);
    process.exit(2);
  };
  const declared = { help: { type: 'boolean', short: 'h' } };
  for (const [name, { default: fallback }] of Object.entries(spec)) {
    declared[name] = { type: 'string', ...(fallback === undefined ? {} : { default: fallback }) };
  }
  const argv = process.argv.slice(2);
  const end = rest ? argv.indexOf('--') : -1;
  let values;
  try {
    ({ values } = parseArgs({ args: end < 0 ? argv : argv.slice(0, end), options: declared, strict: true,
      allowPositionals: false }));
  } catch (error) {
    return refuse(error.message);
  }
  if (rest) values.rest = end < 0 ? [] : argv.slice(end + 1);
  if (values.help) {
    console.log(usage);
    process.exit(0);
  }
  for (const [name, { required }] of Object.entries(spec)) {
    if (required && values[name] === undefined) refuse(`--${name} is required`);
  }
  return values;
}

// A whole number of at least `min` given as an option's text.
function count(values, name, min = 1) {
  const value = Number(values[name]);
  if (!Number.isInteger(value) || value < min) {
    console.error(`--${name} must be a whole number of at least ${min}`);
    process.exit(2);
  }
  return value;
}

// The backend's settings, its REST address and the headers of a caller
// with the app's keys and no session.
function backend() {
  const settings = require('../lib/settings').read();
  return {
    settings,
    base: settings.PARSE_SERVER_URL.replace(/\/$/, ''),
    headers: { 'X-Parse-Application-Id': settings.PARSE_APP_ID, 'X-Parse-REST-API-Key': settings.PARSE_REST_KEY },
  };
}

module.exports = { backend, count, options };

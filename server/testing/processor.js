'use strict';
// For the tests of the card-processor stand-in: the processor's own client
// library pointed at the running backend (or at one server process), the
// device's tokenisation call, and a look into the stand-in's store.
const Stripe = require('stripe');
const { Pool } = require('pg');
const { settings } = require('./helpers');
const { apiOptionsOf } = require('../lib/cards/stripeProcessor');
const deviceTokenisation = require('../lib/cards/deviceTokenisation');
const { processPorts } = require('../lib/processes');
const { databaseURI } = require('../lib/runtime');
const { SCHEMA } = require('../lib/cards/standIn/store');

const YEAR = new Date().getUTCFullYear();

// The client with the backend's secret key; port: one server process's own.
function processorClient({ port, key = settings.STRIPE_SECRET_KEY } = {}) {
  const options = apiOptionsOf(settings.STRIPE_API_URL);
  return new Stripe(key, { ...options, ...(port && { port, host: '127.0.0.1' }), maxNetworkRetries: 0 });
}

// One client for each server process, to spread a race over all of them.
const processClients = processPorts(settings).map((port) => processorClient({ port }));

// The call the device makes: the card, form-encoded, with the publishable key.
function tokeniseAsDevice(card, options) {
  const full = { exp_month: 12, exp_year: YEAR + 2, cvc: '123', name: 'Test Client', address_zip: '90012', ...card };
  return deviceTokenisation.tokeniseAsDevice(settings, full, options);
}

let pool = null;
// The stand-in's stored objects as JSON texts (a card's own rows, say).
async function storedObjects(where = 'true', values = []) {
  pool ||= new Pool({ connectionString: databaseURI(settings), max: 2 });
  const { rows } = await pool.query(`SELECT id, type, data::text AS data FROM ${SCHEMA}.objects WHERE ${where}`, values);
  return rows;
}

// Switches the stand-in's outage on or off: while on, the backend's calls
// are answered 503 as by a processor that is down.
async function setOutage(on) {
  pool ||= new Pool({ connectionString: databaseURI(settings), max: 2 });
  if (on) {
    await pool.query(`INSERT INTO ${SCHEMA}.objects (id, type, data) VALUES ('outage', 'outage', '{}') ON CONFLICT (id) DO NOTHING`);
  } else {
    await pool.query(`DELETE FROM ${SCHEMA}.objects WHERE id = 'outage'`);
  }
}

// Moves the stand-in's clock `seconds` ahead of the real one (0: back to it).
async function setProcessorClock(seconds) {
  pool ||= new Pool({ connectionString: databaseURI(settings), max: 2 });
  await pool.query(`INSERT INTO ${SCHEMA}.objects (id, type, data) VALUES ('clock', 'clock', $1)
    ON CONFLICT (id) DO UPDATE SET data = EXCLUDED.data`, [{ offsetSeconds: seconds }]);
}

async function endProcessorTesting() {
  if (pool) await pool.end();
  pool = null;
}

module.exports = {
  processorClient, processClients, tokeniseAsDevice, storedObjects, setOutage, setProcessorClock, endProcessorTesting, YEAR,
};

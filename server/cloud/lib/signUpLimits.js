'use strict';
// How many accounts may be made from one caller address and from one
// device installation in an hour (settings SIGN_UPS_PER_ADDRESS and
// SIGN_UPS_PER_DEVICE): free accounts would otherwise multiply every
// per-account limit. The address is the one the balancer saw (the last
// X-Forwarded-For entry, which it writes itself: lib/callerAddress.js);
// the addresses of SIGN_UP_TRUSTED_ADDRESSES are not counted. The counts
// live in PostgreSQL, so they hold across the server processes.
const runtime = require('../../lib/runtime');
const { limited, limitsOn } = require('./limits');

const HOUR = 3600;
const DEFAULTS = { SIGN_UPS_PER_ADDRESS: 20, SIGN_UPS_PER_DEVICE: 5 };
const ADDRESS_TEXT = 'Too many accounts were made from this address in a short time; please try again in an hour.';
const DEVICE_TEXT = 'Too many accounts were made on this device in a short time; please try again in an hour.';

function setting(name) {
  const value = Number(runtime.settings?.[name]);
  return Number.isInteger(value) && value >= 0 ? value : DEFAULTS[name];
}

function trusted(address) {
  const list = String(runtime.settings?.SIGN_UP_TRUSTED_ADDRESSES ?? '').split(',').map((a) => a.trim()).filter(Boolean);
  return list.includes(address) || list.includes(address.replace(/^::ffff:/, ''));
}

// Counts one sign-up of the request's caller ({ ip, installationId });
// throws code 155 once a limit is reached.
async function spendSignUp({ ip, installationId }) {
  if (!limitsOn()) return;
  const address = String(ip || '');
  if (address && !trusted(address)) {
    const counted = await runtime.rateLimits.hit(`signup-address:${address}`, { limit: setting('SIGN_UPS_PER_ADDRESS'), windowSeconds: HOUR });
    if (!counted) throw limited(ADDRESS_TEXT);
  }
  const device = String(installationId || '').toLowerCase();
  if (device) {
    const counted = await runtime.rateLimits.hit(`signup-device:${device}`, { limit: setting('SIGN_UPS_PER_DEVICE'), windowSeconds: HOUR });
    if (!counted) throw limited(DEVICE_TEXT);
  }
}

module.exports = { spendSignUp };

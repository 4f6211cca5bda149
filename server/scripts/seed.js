#!/usr/bin/env node
'use strict';
// Seeds the start-up records, the configuration and the demo accounts.
// Idempotent: records are matched by their natural key and only what is
// missing or different is written; configuration parameters already set
// are kept. Demo passwords are generated on first seeding and kept in
// .state/backend/demo-accounts.txt (printed at the end).
const fs = require('fs');
const paths = require('../lib/paths');
const settings = require('../lib/settings').read();
const { RestClient } = require('../lib/restClient');
const { createCardProcessor } = require('../lib/cards');
const { tokeniseAsDevice } = require('../lib/cards/deviceTokenisation');
const { randomToken } = require('../lib/settings');
const { gradientPng } = require('../lib/png');
const { QUESTIONS } = require('../seed/questions');
const data = require('../seed/data');
const { zoneAt } = require('../cloud/lib/timeZone');

const api = new RestClient(settings);
const master = { master: true };
const cards = createCardProcessor(settings);

function where(query) {
  return `where=${encodeURIComponent(JSON.stringify(query))}`;
}

async function findOne(className, query) {
  const { results } = await api.request('GET', `/classes/${className}?${where(query)}&limit=1`, master);
  return results[0] || null;
}

function differs(existing, wanted) {
  return Object.entries(wanted).some(([key, value]) => JSON.stringify(existing[key]) !== JSON.stringify(value));
}

// Creates or updates the record whose `key` fields match; answers it.
async function upsert(className, key, fields) {
  const existing = await findOne(className, key);
  if (!existing) {
    const created = await api.request('POST', `/classes/${className}`, { ...master, body: { ...key, ...fields } });
    return { ...key, ...fields, ...created };
  }
  if (differs(existing, fields)) {
    await api.request('PUT', `/classes/${className}/${existing.objectId}`, { ...master, body: fields });
  }
  return { ...existing, ...fields };
}

async function uploadPng(name, width, height, colours) {
  return api.request('POST', `/files/${name}`, {
    ...master, body: gradientPng(width, height, ...(colours || [])), contentType: 'image/png',
  });
}

async function seedQuestions() {
  for (const { questionNum, ...fields } of QUESTIONS) await upsert('questions', { questionNum }, fields);
}

async function seedCatchment() {
  for (const { name, ...fields } of data.CATCHMENT) await upsert('catchment', { name }, fields);
}

async function seedPromotions() {
  for (const { promolink, size, colours, ...fields } of data.PROMOTIONS) {
    const record = await upsert('promotions', { promolink }, fields);
    if (!record.promoimage) {
      const file = await uploadPng('promotion.png', size[0], size[1], colours);
      await api.request('PUT', `/classes/promotions/${record.objectId}`, {
        ...master, body: { promoimage: { __type: 'File', name: file.name } },
      });
    }
  }
}

async function seedOrvikConfig() {
  const { results } = await api.request('GET', '/classes/orvikconfig?order=createdAt&limit=1', master);
  if (!results.length) await api.request('POST', '/classes/orvikconfig', { ...master, body: data.ORVIK_CONFIG });
}

async function seedConfig() {
  const { params } = await api.request('GET', '/config', master);
  const missing = Object.fromEntries(Object.entries(data.CONFIG).filter(([key]) => !(key in params)));
  if (Object.keys(missing).length) await api.request('PUT', '/config', { ...master, body: { params: missing } });
}

// --- Demo accounts --------------------------------------------------------------

function readPasswords() {
  const passwords = {};
  if (!fs.existsSync(paths.demoAccountsFile)) return passwords;
  for (const line of fs.readFileSync(paths.demoAccountsFile, 'utf8').split('\n')) {
    const match = line.match(/^\s*(\S+@\S+)\s+password:\s*(\S+)/);
    if (match) passwords[match[1]] = match[2];
  }
  return passwords;
}

async function seedAccount(account, password) {
  const username = account.username;
  let user = await findOne('_User', { username });
  if (!user) {
    // The administration makes the demo accounts as they stand, onboarding
    // done (an app's own sign-up cannot say so).
    const created = await api.request('POST', '/users', {
      ...master, body: { username, email: username, password, ...account.fields },
    });
    user = { objectId: created.objectId, ...account.fields };
  } else {
    // Keep the password the file names (set anew when the file was lost).
    const login = await api.raw('POST', '/login', { body: { username, password } });
    if (login.status !== 200) {
      await api.request('PUT', `/users/${user.objectId}`, { ...master, body: { password } });
    }
    if (differs(user, account.fields)) {
      await api.request('PUT', `/users/${user.objectId}`, { ...master, body: account.fields });
    }
  }
  const extra = {};
  for (const field of account.credentials || []) {
    if (!user[field]) {
      const file = await uploadPng(`${field}.png`, 320, 200, [[30, 90, 60], [220, 220, 220]]);
      extra[field] = { __type: 'File', name: file.name };
    }
  }
  if (account.approved && user.Approved !== true) extra.Approved = true;
  // The demo accounts' addresses are the service's to confirm (a sign-up,
  // even the administration's, leaves an address unconfirmed).
  if (user.emailVerified !== true) extra.emailVerified = true;
  if (Object.keys(extra).length) await api.request('PUT', `/users/${user.objectId}`, { ...master, body: extra });

  if (account.card) {
    let fresh = await api.request('GET', `/users/${user.objectId}`, master);
    if (!(await customerKnown(fresh.stripecustomer))) {
      // A customer of an earlier card store: the card is added anew.
      await api.request('PUT', `/users/${user.objectId}`, { ...master, body: { stripecustomer: 'none', stripecard: 'none' } });
      fresh = { ...fresh, stripecustomer: 'none', stripecard: 'none' };
    }
    if (!fresh.stripecard || fresh.stripecard === 'none') {
      const { sessionToken } = await api.login(username, password);
      const name = `${account.fields.firstName} ${account.fields.lastName}`;
      // As the app does: the card tokenised with the publishable key, the token to the backend.
      const { cardnum, cardmonth, cardyear, cardcvc, cardzip } = account.card;
      const token = await tokeniseAsDevice(settings, {
        number: cardnum, exp_month: cardmonth, exp_year: cardyear, cvc: cardcvc, name, address_zip: cardzip,
      });
      if (token.status !== 200) throw new Error(`the demo card was refused: ${token.body.error?.message}`);
      const cardtoken = token.body.id;
      await api.call('updatecreditcard', {
        client: user.objectId, customer: fresh.stripecustomer || 'none', name, cardzip, cardtoken,
      }, { sessionToken });
    }
  }
  return user.objectId;
}

// Whether the card processor knows this customer ("none" and empty: yes, nothing to know).
async function customerKnown(customerId) {
  if (!customerId || customerId === 'none') return true;
  try {
    return !(await cards.stripe.customers.retrieve(customerId)).deleted;
  } catch (error) {
    if (error.code === 'resource_missing') return false;
    throw error;
  }
}

// The demo Client's completed event, its guards' places accepted.
async function seedEventToRate(ids) {
  const demo = data.DEMO_EVENT_TO_RATE;
  const client = { __type: 'Pointer', className: '_User', objectId: ids[demo.client] };
  const waiting = await findOne('ClientEvent', { client, clientNotes: demo.fields.clientNotes, status: 'Completed' });
  if (waiting) return;
  const hour = 3600 * 1000;
  const start = Date.now() - (demo.endedHoursAgo + demo.fields.eventLength) * hour;
  const zone = zoneAt(demo.fields.location.latitude, demo.fields.location.longitude, new Date(start));
  const event = await api.request('POST', '/classes/ClientEvent', {
    ...master,
    body: {
      ...demo.fields, client, status: 'Completed', eventSeconds: Math.floor(start / 1000),
      timeZone: zone.offset, timeZoneName: zone.name,
      eventDate: { __type: 'Date', iso: new Date(start).toISOString() },
      ACL: { [client.objectId]: { read: true } },
    },
  });
  for (const username of demo.guards) {
    await api.request('POST', '/classes/JobOffer', {
      ...master,
      body: {
        event: { __type: 'Pointer', className: 'ClientEvent', objectId: event.objectId },
        guard: { __type: 'Pointer', className: '_User', objectId: ids[username] },
        answer: 'Accepted', answeredAt: { __type: 'Date', iso: new Date(start - 24 * hour).toISOString() }, ACL: {},
      },
    });
  }
}

async function seedAccounts() {
  const passwords = readPasswords();
  const lines = [
    '# Demo accounts of the local backend (generated by server/scripts/seed.js; never commit).',
    '# e-mail (also the username)                      password',
  ];
  const ids = {};
  for (const account of data.DEMO_ACCOUNTS) {
    const password = passwords[account.username] || randomToken(16);
    const id = await seedAccount(account, password);
    ids[account.username] = id;
    if (account.events) await seedDemoEvents(id);
    lines.push(`# ${account.label} (objectId ${id})`);
    lines.push(`${account.username}  password: ${password}`);
  }
  fs.writeFileSync(paths.demoAccountsFile, lines.join('\n') + '\n', { mode: 0o600 });
  await seedEventToRate(ids);
  return lines;
}

// The demo Client's events, written with the master key as "createEvent"
// would keep them (its own zone offset at the start, readable by the
// Client only). Seeding again moves them to start as far from now again.
async function seedDemoEvents(clientId) {
  const hour = 3600 * 1000;
  const base = Math.floor(Date.now() / hour) * hour;
  for (const { seedKey, startsInHours, address, ...fields } of data.DEMO_EVENTS) {
    const eventDate = new Date(base + startsInHours * hour);
    const { latitude, longitude, ...place } = address;
    const zone = zoneAt(latitude, longitude, eventDate);
    await upsert('ClientEvent', { seedKey }, {
      ...fields,
      ...place,
      location: { __type: 'GeoPoint', latitude, longitude },
      eventSeconds: eventDate.getTime() / 1000,
      eventDate: { __type: 'Date', iso: eventDate.toISOString() },
      timeZone: zone.offset,
      timeZoneName: zone.name,
      client: { __type: 'Pointer', className: '_User', objectId: clientId },
      ACL: { [clientId]: { read: true, write: true } },
    });
  }
}

async function waitForServer() {
  for (let i = 0; i < 60; i++) {
    const ok = await fetch(`${api.serverURL}/health`).then((r) => r.ok).catch(() => false);
    if (ok) return;
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  throw new Error(`the server at ${api.serverURL} does not answer`);
}

async function main() {
  await waitForServer();
  await seedQuestions();
  await seedCatchment();
  await seedPromotions();
  await seedOrvikConfig();
  await seedConfig();
  const lines = await seedAccounts();
  // The passwords stay in the accounts file: the console (and a CI log) gets the names only.
  console.log(`Seeded. Demo accounts (their passwords are in ${paths.demoAccountsFile}):`);
  for (const line of lines.filter((l) => !l.startsWith('#'))) console.log('  ' + line.split(/\s+password:/)[0]);
}

main().catch((error) => {
  console.error('seed failed:', error.message);
  process.exit(1);
});

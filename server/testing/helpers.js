'use strict';
// Shared by the tests: a REST client of the running backend, and makers of
// accounts, devices and events that are removed again after each file.
const crypto = require('crypto');
const settings = require('../lib/settings').read();
const { RestClient, pointer, geoPoint, date } = require('../lib/restClient');
const { processPorts } = require('../lib/processes');
const { tokeniseAsDevice } = require('../lib/cards/deviceTokenisation');
const { MailStore } = require('../lib/mailStore');
const { databaseURI } = require('../lib/runtime');

const api = new RestClient(settings);
// Each server process on its own port (with one process: the service's
// address), for spreading a race over all of them.
const processApis = processPorts(settings).length > 1
  ? processPorts(settings).map((port) => new RestClient({ ...settings, PARSE_SERVER_URL: `http://127.0.0.1:${port}/parse` }))
  : [api];
const master = { master: true };
const HOUR = 3600 * 1000;
const DOWNTOWN_LA = { latitude: 34.0522, longitude: -118.2437 };
const LOS_ANGELES = 'America/Los_Angeles';
const TEST_DOMAIN = 'test.guardbooking.localhost';
const PRICES = { 1: 35, 2: 55, 3: 65 };

const created = { users: [], events: [] };

function uniqueEmail(tag) {
  return `${tag}.${Date.now().toString(36)}${crypto.randomBytes(3).toString('hex')}@${TEST_DOMAIN}`;
}

// A signed-in user: { id, email, password, sessionToken, call(name, params) }.
// callOn(n, ...) asks server process n (of processApis, round the clock).
function session(id, email, password, sessionToken) {
  return {
    id, email, password, sessionToken,
    pointer: pointer('_User', id),
    call: (name, params) => api.call(name, params, { sessionToken }),
    callRaw: (name, params) => api.callRaw(name, params, { sessionToken }),
    callOn: (n, name, params) => processApis[n % processApis.length].callRaw(name, params, { sessionToken }),
    raw: (method, p, body) => api.raw(method, p, { sessionToken, body }),
  };
}

const TEST_CARD = { number: '4242424242424242', exp_month: 12, cvc: '123', name: 'Test Client', address_zip: '90012' };

// Tokenises a card as the device does and stores it with "updatecreditcard";
// answers the function's answer. `card` replaces fields of the test card.
async function addCard(client, card = {}, { customer = 'none' } = {}) {
  const full = { ...TEST_CARD, exp_year: new Date().getUTCFullYear() + 2, ...card };
  const token = await tokeniseAsDevice(settings, full);
  if (token.status !== 200) throw new Error(`tokenising the test card failed: ${token.body.error?.message}`);
  return client.call('updatecreditcard', { client: client.id, customer, name: full.name, cardzip: full.address_zip, cardtoken: token.body.id });
}

// Marks an account's e-mail address confirmed, as its verification link does.
async function confirmAddress(userId) {
  await api.request('PUT', `/users/${userId}`, { ...master, body: { emailVerified: true } });
}

// A Client, with a card on file unless card: false (orders need one); card: {...}
// replaces fields of the test card (a declining number, say).
// Its address is confirmed (by the master key) unless confirmed: false.
async function makeClient(tag = 'client', { card = true, confirmed = true } = {}) {
  const email = uniqueEmail(tag);
  const password = crypto.randomBytes(9).toString('base64url');
  const { objectId } = await api.call('newclient', {
    username: email, password, firstName: 'Test', lastName: 'Client', mobile: '555-0100',
    stripecustomer: 'none', stripecard: 'none',
  });
  created.users.push(objectId);
  if (confirmed) await confirmAddress(objectId);
  const { sessionToken } = await api.login(email, password);
  const client = session(objectId, email, password, sessionToken);
  if (card) {
    await addCard(client, card === true ? {} : card);
  }
  return client;
}

const GUARD_DEFAULTS = {
  jobType: 2, CPR: 'Yes', Language: ['English'], Gender: 'Male',
  haveGuardCard: 'Yes', LawEnforcement: 'No', haveDL: 'Yes', FireArm: 'No', Suit: 'Yes',
};

// A Guard signed up as the app does, then with its answers, home and
// documents saved; approved (by the administrator's function) unless
// approved: false. `at` is the home position.
async function makeGuard({ tag = 'guard', approved = true, confirmed = true, at = DOWNTOWN_LA, ...fields } = {}) {
  const email = uniqueEmail(tag);
  const password = crypto.randomBytes(9).toString('base64url');
  const signup = await api.request('POST', '/users', {
    body: {
      username: email, email, password, firstName: 'Test', lastName: 'Guard', mobile: '555-0200',
      UserType: 'Guard', Approved: false, answeredQuestions: false, uploadedPics: false,
      guardRating: 0, totalstars: 0, totalratings: 0,
    },
  });
  created.users.push(signup.objectId);
  if (confirmed) await confirmAddress(signup.objectId);
  await api.request('PUT', `/users/${signup.objectId}`, {
    sessionToken: signup.sessionToken,
    body: {
      answeredQuestions: true, uploadedPics: true, location: geoPoint(at.latitude, at.longitude),
      ...GUARD_DEFAULTS, ...fields,
    },
  });
  if (approved) await api.call('adminApproveGuard', { email }, master);
  return session(signup.objectId, email, password, signup.sessionToken);
}

// Registers a device for the user as the app does; answers its token.
async function makeDevice(user, deviceType = 'android') {
  const deviceToken = `test-${crypto.randomBytes(8).toString('hex')}`;
  const body = deviceType === 'ios'
    ? { deviceType, deviceToken, badge: 0, user: user.pointer }
    : { deviceType, deviceToken, pushType: 'gcm', GCMSenderId: '123456789012', deviceName: 'test', deviceModel: 'x86_64', user: user.pointer };
  await api.request('POST', '/installations', { sessionToken: user.sessionToken, body });
  return deviceToken;
}

// The next whole minute at least `hoursAhead` from now (for a start whose
// local day and hour do not matter; else losAngelesAt).
function startIn(hoursAhead) {
  return Math.ceil((Date.now() + hoursAhead * HOUR) / 60000) * 60000;
}

// The wall clock of an instant in a zone: { year, month, day, hour, minute }.
function wallClockIn(zone, ms) {
  const parts = new Intl.DateTimeFormat('en-US', {
    timeZone: zone, hourCycle: 'h23', year: 'numeric', month: 'numeric', day: 'numeric', hour: 'numeric', minute: 'numeric',
  }).formatToParts(new Date(ms));
  const get = (type) => Number(parts.find((p) => p.type === type).value);
  return { year: get('year'), month: get('month'), day: get('day'), hour: get('hour'), minute: get('minute') };
}

// The instant of hour:minute in Los Angeles (the events' place) on the
// calendar day `daysAhead` days after today there, at that day's own
// offset: a start that is on the same local day, or not, at whatever hour
// the tests run (a wall time that a change of the clocks skips, 02:xx on
// the spring day, is not to be asked for).
function losAngelesAt(daysAhead, hour, minute = 0) {
  const today = wallClockIn(LOS_ANGELES, Date.now());
  const wall = Date.UTC(today.year, today.month - 1, today.day + daysAhead, hour, minute);
  let instant = wall;
  for (let i = 0; i < 2; i++) {
    const read = wallClockIn(LOS_ANGELES, instant);
    instant += wall - Date.UTC(read.year, read.month - 1, read.day, read.hour, read.minute);
  }
  return instant;
}

function eventParams(client, overrides = {}) {
  const { start = startIn(24), at = DOWNTOWN_LA, ...rest } = overrides;
  const guardType = rest.guardType ?? 2;
  return {
    client: client.pointer,
    eventSeconds: start / 1000,
    eventDate: date(start),
    eventLength: 4,
    numGuards: 2,
    guardType,
    jobType: 2,
    attire: 1,
    gender: 'either',
    language: ['English'],
    CPR: 'No',
    baseCost: PRICES[guardType] ?? 0,
    clientNotes: '',
    status: 'Pending',
    location: geoPoint(at.latitude, at.longitude),
    streetDetail: '200', street: 'N Spring St', city: 'Los Angeles', cityDetail: 'Downtown',
    region: 'CA', regionDetail: 'California', country: 'US', postalCode: '90012',
    ...rest,
  };
}

// A place near DOWNTOWN_LA (Hollywood, about 6 miles away), inside the
// 25-mile offer radius.
const NEAR = { latitude: 34.10, longitude: -118.33 };

// The parameters of "getClosestGuards" for a created event, as the app
// sends them; `overrides` replace some.
function offerParams(event, overrides = {}) {
  return {
    eventid: pointer('ClientEvent', event.objectId),
    eventLocation: geoPoint(DOWNTOWN_LA.latitude, DOWNTOWN_LA.longitude),
    eventCPR: event.CPR === 'Yes' ? 'Yes' : '',
    eventJobType: event.guardType,
    eventLang: event.language,
    eventGender: event.gender,
    ...overrides,
  };
}

async function createEvent(client, overrides) {
  const event = await client.call('createEvent', eventParams(client, overrides));
  created.events.push(event.objectId);
  return event;
}

// Removes the user with the rest after the file.
function trackUser(id) {
  if (!created.users.includes(id)) created.users.push(id);
}

// Removes the event with the rest after the file.
function trackEvent(id) {
  if (!created.events.includes(id)) created.events.push(id);
}

// An event as stored, made with the master key (for times the rules refuse).
async function storeEvent(client, { start, eventLength = 3, status = 'Pending', ...fields }) {
  const body = {
    client: client.pointer, eventSeconds: start / 1000, eventDate: date(start), eventLength,
    numGuards: 2, guardType: 2, jobType: 1, attire: 1, gender: 'either', language: ['English'],
    CPR: 'No', baseCost: 55, clientNotes: '', status, location: geoPoint(DOWNTOWN_LA.latitude, DOWNTOWN_LA.longitude),
    ACL: { [client.id]: { read: true, write: true } },
    ...fields,
  };
  const { objectId } = await api.request('POST', '/classes/ClientEvent', { ...master, body });
  created.events.push(objectId);
  return objectId;
}

// Offers an event to guards and records their acceptance, with the master key.
async function storeAcceptedOffers(eventId, guards) {
  for (const guard of guards) {
    await api.request('POST', '/classes/JobOffer', {
      ...master,
      body: { event: pointer('ClientEvent', eventId), guard: guard.pointer, answer: 'Accepted', ACL: {} },
    });
  }
}

async function getMaster(className, id) {
  const p = className === '_User' ? `/users/${id}` : `/classes/${className}/${id}`;
  return api.request('GET', p, master);
}

async function findMaster(className, where, extra = '') {
  const { results } = await api.request('GET',
    `/classes/${className}?where=${encodeURIComponent(JSON.stringify(where))}&limit=1000${extra}`, master);
  return results;
}

// The outbox's messages to `to` (newest last), waiting up to `ms` for `count`.
let mailStore = null;
// The outbox's messages, oldest first ({ to, kind, last }: see MailStore).
function mails(query) {
  mailStore ??= new MailStore({ connectionString: databaseURI(settings), allowExitOnIdle: true });
  return mailStore.list(query);
}

async function outboxFor(to, { kind, count = 1, ms = 5000 } = {}) {
  const deadline = Date.now() + ms;
  for (;;) {
    const messages = await mails({ to, kind });
    if (messages.length >= count || Date.now() > deadline) return messages;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The mails to `to` but its address's verification (which every sign-up
// sends), after waiting `ms` for any.
async function mailsBesidesVerification(to, { ms = 300 } = {}) {
  return (await outboxFor(to, { count: 2, ms })).filter((m) => m.kind !== 'verifyemail');
}

// Long-polls the relay for the device's messages after `since`.
async function relay(deviceToken, { since = 0, wait = 5 } = {}) {
  const response = await fetch(`${settings.PUSH_RELAY_URL}/${encodeURIComponent(deviceToken)}?since=${since}&wait=${wait}`);
  if (!response.ok) throw new Error(`relay answered ${response.status}`);
  return response.json();
}

// Waits until the device has received `count` messages (or `ms` passed).
async function relayMessages(deviceToken, { count = 1, ms = 5000 } = {}) {
  const deadline = Date.now() + ms;
  let messages = [];
  while (messages.length < count && Date.now() < deadline) {
    const since = messages.length ? messages[messages.length - 1].seq : 0;
    const answer = await relay(deviceToken, { since, wait: Math.max(1, Math.ceil((deadline - Date.now()) / 1000)) });
    messages = messages.concat(answer.messages);
  }
  return messages;
}

// Expects a refused call; answers the { status, body } of the refusal.
async function refused(promise) {
  const answer = await promise;
  if (answer.status === 200) throw new Error(`expected a refusal, got ${JSON.stringify(answer.body)}`);
  return answer;
}

// Removes what this test file made.
async function cleanup() {
  for (const id of created.events.splice(0)) {
    for (const offer of await findMaster('JobOffer', { event: pointer('ClientEvent', id) })) {
      await api.raw('DELETE', `/classes/JobOffer/${offer.objectId}`, master);
    }
    for (const rating of await findMaster('Rating', { event: pointer('ClientEvent', id) })) {
      await api.raw('DELETE', `/classes/Rating/${rating.objectId}`, master);
    }
    for (const record of await findMaster('Attendance', { event: pointer('ClientEvent', id) })) {
      await api.raw('DELETE', `/classes/Attendance/${record.objectId}`, master);
    }
    await api.raw('DELETE', `/classes/ClientEvent/${id}`, master);
  }
  for (const id of created.users.splice(0)) {
    for (const inst of await findMaster('_Installation', { user: pointer('_User', id) })) {
      await api.raw('DELETE', `/installations/${inst.objectId}`, master);
    }
    await api.raw('DELETE', `/users/${id}`, master);
  }
}

// Guards left behind by an interrupted run must not take this run's offers.
async function retireStaleTestGuards() {
  const stale = await findMaster('_User', { email: { $regex: `@${TEST_DOMAIN.replace(/\./g, '\\.')}$` }, Approved: true });
  for (const user of stale.filter((u) => !created.users.includes(u.objectId))) {
    await api.request('PUT', `/users/${user.objectId}`, { ...master, body: { Approved: false } });
  }
}

module.exports = {
  api, processApis, settings, TEST_CARD, addCard, master, HOUR, DOWNTOWN_LA, PRICES, pointer, geoPoint, date,
  uniqueEmail, trackUser, trackEvent, makeClient, makeGuard, makeDevice, startIn, losAngelesAt, eventParams, createEvent, storeEvent,
  NEAR, offerParams, confirmAddress,
  storeAcceptedOffers, getMaster, findMaster, mails, outboxFor, mailsBesidesVerification, relay, relayMessages, refused, cleanup, retireStaleTestGuards,
};

'use strict';
// Classes, field types and class-level permissions of the backend. Applied
// at every start (missing classes and fields are added, permissions are
// set); fields are never removed or retyped here.
const { TEXT_ANSWER_STORES } = require('../seed/questions');
const SERVICE_EVENT_FIELDS = require('./serviceEventFields');

const S = { type: 'String' };
const N = { type: 'Number' };
const B = { type: 'Boolean' };
const D = { type: 'Date' };
const F = { type: 'File' };
const G = { type: 'GeoPoint' };
const A = { type: 'Array' };
const O = { type: 'Object' };
const ptr = (targetClass) => ({ type: 'Pointer', targetClass });

const ADDRESS = Object.fromEntries(['streetDetail', 'street', 'city', 'cityDetail', 'region',
  'regionDetail', 'country', 'postalCode'].map((name) => [name, S]));

const NOBODY = {};
const PUBLIC = { '*': true };
const SIGNED_IN = { requiresAuthentication: true };

// Read by anyone holding the app's keys; written only with the master key.
const READ_ONLY = {
  find: PUBLIC, get: PUBLIC, count: PUBLIC,
  create: NOBODY, update: NOBODY, delete: NOBODY, addField: NOBODY,
  protectedFields: { '*': [] },
};
// Cloud code only.
const MASTER_ONLY = {
  find: NOBODY, get: NOBODY, count: NOBODY,
  create: NOBODY, update: NOBODY, delete: NOBODY, addField: NOBODY,
  protectedFields: { '*': [] },
};

const CLASSES = [
  {
    className: '_User',
    fields: {
      firstName: S, lastName: S, mobile: S, UserType: S, userPhoto: F,
      // Client
      stripecustomer: S, stripecard: S, stripename: S, last4: S, cardmonth: N, cardyear: N, cardzip: S,
      // Guard
      Approved: B, answeredQuestions: B, uploadedPics: B,
      guardRating: N, totalstars: N, totalratings: N,
      Language: A, jobType: N, medstext: S, location: G, ...ADDRESS,
      GuardCard: F, Driver: F, CPRCard: F, Shield: F, GunLicense: F,
      ...Object.fromEntries(TEXT_ANSWER_STORES.map((store) => [store, S])),
      // Server's own
      welcomedAt: D, welcomeHeldAt: D,
    },
    // Sign-up open, records private to their owner by ACL; nobody but the
    // service adds fields (an unknown key is refused, never a new column).
    classLevelPermissions: {
      find: PUBLIC, get: PUBLIC, count: PUBLIC, create: PUBLIC, update: PUBLIC, delete: PUBLIC,
      addField: NOBODY, protectedFields: { '*': [] },
    },
  },
  {
    className: '_Installation',
    // GCMSenderId, pushType and badge are Parse's own columns. Created by
    // any device; read, changed and removed by its user only (ACL, and the
    // beforeSave trigger); never listed; removed by the service only.
    fields: { user: ptr('_User'), deviceName: S, deviceModel: S },
    classLevelPermissions: {
      find: NOBODY, count: NOBODY, get: SIGNED_IN, create: PUBLIC, update: PUBLIC, delete: NOBODY,
      addField: NOBODY, protectedFields: { '*': [] },
    },
  },
  {
    // Roles are the service's own.
    className: '_Role',
    fields: {},
    classLevelPermissions: MASTER_ONLY,
  },
  {
    // Who uploaded which file (see cloud/lib/storedFiles.js).
    className: 'StoredFile',
    fields: { name: S, uploader: ptr('_User') },
    classLevelPermissions: MASTER_ONLY,
  },
  {
    className: 'ClientEvent',
    fields: {
      client: ptr('_User'), eventSeconds: N, eventDate: D, timeZone: N, timeZoneName: S,
      eventLength: N, numGuards: N, guardType: N, jobType: N, attire: N, gender: S,
      language: A, CPR: S, baseCost: N, clientNotes: S, status: S, location: G, ...ADDRESS,
      cancelledAt: D, cancelNoticeSent: B, completedAt: D, orderMailedAt: D, orderKey: S, offeredAt: D, attendanceSummaryAt: D,
      // The card hold (cloud/lib/authorisation.js, charging.js); amounts in cents.
      paymentState: S, paymentIntent: S, authorisedAmount: N, chargedAmount: N, refundedAmount: N, refunds: A,
      chargeDue: N, settleFailures: N, cancellationFee: N, paymentError: S, declinedAt: D, declinedCard: S,
      chargedAt: D, chargedLast4: S, reauthorised: B, earningsRecorded: B,
    },
    // Records are readable and writable by their Client only (ACL); the
    // allowed change is checked by the beforeSave trigger. The order's key
    // (see "createEvent") is never shown outside the service.
    classLevelPermissions: {
      find: SIGNED_IN, get: SIGNED_IN, count: SIGNED_IN, update: SIGNED_IN,
      create: NOBODY, delete: NOBODY, addField: NOBODY, protectedFields: { '*': SERVICE_EVENT_FIELDS },
    },
  },
  {
    // A job offered to one guard, and the guard's answer to it.
    className: 'JobOffer',
    fields: {
      event: ptr('ClientEvent'), guard: ptr('_User'), answer: S, answeredAt: D, distanceMiles: N,
      acceptanceMailedAt: D,
      // The end of the event, kept by the database (see lib/indexes.js).
      eventEnd: D,
    },
    classLevelPermissions: MASTER_ONLY,
  },
  {
    // A Guard's pay for one completed event, and its payout (cloud/lib/payouts.js); amount in cents.
    className: 'Earning',
    fields: {
      guard: ptr('_User'), event: ptr('ClientEvent'), eventDate: D, timeZoneName: S, hours: N, rate: N, amount: N,
      state: S, paidAt: D, transfer: S, payoutError: S, payoutFailures: N,
    },
    classLevelPermissions: MASTER_ONLY,
  },
  {
    // A Guard's connected account at the card processor, where its earnings are paid.
    className: 'PayoutAccount',
    fields: { guard: ptr('_User'), account: S, ready: B },
    classLevelPermissions: MASTER_ONLY,
  },
  {
    // One Client's rating of one guard for one event.
    className: 'Rating',
    fields: { event: ptr('ClientEvent'), guard: ptr('_User'), client: ptr('_User'), stars: N },
    classLevelPermissions: MASTER_ONLY,
  },
  {
    // One accepted guard's attendance at one event (cloud/lib/attendance.js):
    // readable by the event's Client and that guard (ACL), written by the
    // service only; the check-in position itself only by the operator.
    className: 'Attendance',
    fields: {
      event: ptr('ClientEvent'), guard: ptr('_User'), client: ptr('_User'), state: S, acceptedAt: D,
      onTheWayAt: D, checkedInAt: D, checkInMethod: S, checkInDistance: N, checkInAccuracy: N, checkInPosition: G,
      checkedOutAt: D, checkOutBy: S, releasedAt: D, releaseReason: S,
      confirmAskedAt: D, confirmed: B, confirmedAt: D, remindedAt: D, noShowNotifiedAt: D,
    },
    classLevelPermissions: {
      find: SIGNED_IN, get: SIGNED_IN, count: SIGNED_IN,
      create: NOBODY, update: NOBODY, delete: NOBODY, addField: NOBODY,
      protectedFields: { '*': ['checkInPosition'] },
    },
  },
  {
    className: 'questions',
    fields: { questionNum: N, questionText: S, answerType: S, answers: A, store: S },
    classLevelPermissions: READ_ONLY,
  },
  {
    className: 'catchment',
    fields: { name: S, top: N, left: N, bottom: N, right: N },
    classLevelPermissions: READ_ONLY,
  },
  {
    className: 'promotions',
    fields: { promoactive: B, promoheight: N, promoimage: F, promolink: S },
    classLevelPermissions: READ_ONLY,
  },
  {
    className: 'orvikconfig',
    fields: { guard: B, exec: B, armed: B },
    classLevelPermissions: READ_ONLY,
  },
];

function sameType(a, b) {
  return a.type === b.type && (a.targetClass || null) === (b.targetClass || null);
}

// Brings the server's schema up to CLASSES through the REST API (master key).
async function applySchema(client, log = () => {}) {
  const { results } = await client.request('GET', '/schemas', { master: true });
  const known = new Map(results.map((schema) => [schema.className, schema]));
  for (const def of CLASSES) {
    const path = `/schemas/${def.className}`;
    const current = known.get(def.className);
    if (current) {
      const existing = current.fields || {};
      const fields = {};
      for (const [name, type] of Object.entries(def.fields)) {
        if (!existing[name]) fields[name] = type;
        else if (!sameType(existing[name], type)) {
          log(`schema: ${def.className}.${name} is ${JSON.stringify(existing[name])}, expected ${JSON.stringify(type)}`);
        }
      }
      const body = { className: def.className };
      if (Object.keys(fields).length) body.fields = fields;
      if (def.classLevelPermissions) body.classLevelPermissions = def.classLevelPermissions;
      if (body.fields || body.classLevelPermissions) {
        await client.request('PUT', path, { master: true, body });
      }
    } else {
      await client.request('POST', path, {
        master: true,
        body: { className: def.className, fields: def.fields, classLevelPermissions: def.classLevelPermissions },
      });
    }
  }
}

module.exports = { CLASSES, applySchema };

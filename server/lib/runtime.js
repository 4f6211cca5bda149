'use strict';
// The services shared by the server and its cloud code, made once at start.
const { Mailer } = require('./mailer');
const { MailStore } = require('./mailStore');
const { PushRelay } = require('./pushRelay');
const { processIndex } = require('./processes');
const { Locks } = require('./locks');
const { RateLimits } = require('./rateLimits');
const { PushOutbox } = require('./pushOutbox');
const { PushDrainThread } = require('./pushDrainThread');
const { WebPushSender, vapidKeysOf } = require('./webPush');
const { createCardProcessor } = require('./cards');
const { Pool } = require('pg');
const { unconfirmedAddress } = require('./unconfirmedAddress');

const runtime = {
  settings: null,
  mailer: null,
  mailStore: null,
  relay: null,
  webPush: null,   // null without VAPID keys: the relay alone
  pushes: null,    // where pushes go: the relay, and Web Push beside it
  processIndex: 0,
  locks: null,
  rateLimits: null,
  pushOutbox: null,
  pushDrain: null,
  sql: null,
  cards: null,
  log: () => {},

  init(settings) {
    this.settings = settings;
    this.processIndex = processIndex(settings);
    const log = (line) => console.log(new Date().toISOString(), line);
    this.log = log;
    this.mailStore = new MailStore({ connectionString: databaseURI(settings) });
    this.mailer = new Mailer({
      store: this.mailStore,
      from: settings.MAIL_FROM,
      smtp: {
        host: settings.SMTP_HOST,
        port: settings.SMTP_PORT,
        secure: settings.SMTP_SECURE,
        user: settings.SMTP_USER,
        password: settings.SMTP_PASSWORD,
      },
    });
    // Every process serves the relay: its pushes and devices' queues are in
    // PostgreSQL (pushRelay.js).
    this.relay = new PushRelay({ connectionString: databaseURI(settings), log });
    const vapid = vapidKeysOf(settings);
    this.webPush = vapid ? new WebPushSender({ connectionString: databaseURI(settings), keys: vapid, log }) : null;
    this.pushes = this.webPush ? this.webPush.alongside(this.relay) : this.relay;
    this.locks = new Locks({ connectionString: databaseURI(settings) });
    this.rateLimits = new RateLimits({ connectionString: databaseURI(settings) });
    // Pushes promised by a request, drained by every process (see
    // pushOutbox.js), on a thread of its own (pushDrainThread.js).
    this.pushOutbox = new PushOutbox({ connectionString: databaseURI(settings), relay: this.pushes, log });
    this.pushDrain = new PushDrainThread({ connectionString: databaseURI(settings), relay: this.pushes, log });
    // For the questions Parse's queries cannot ask, or ask too slowly
    // (cloud/lib/sql.js).
    this.sql = new Pool({ connectionString: databaseURI(settings), max: 6 });
    this.sql.on('error', () => {});
    this.mailer.holds = unconfirmedAddress(this.sql);
    this.cards = createCardProcessor(settings);
    return this;
  },
};

function databaseURI(settings) {
  const user = encodeURIComponent(settings.PG_USER);
  const password = encodeURIComponent(settings.PG_PASSWORD);
  return `postgres://${user}:${password}@127.0.0.1:${settings.PG_PORT}/${settings.PG_DATABASE}`;
}

module.exports = runtime;
module.exports.databaseURI = databaseURI;

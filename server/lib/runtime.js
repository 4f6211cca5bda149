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
const { createCardProcessor } = require('./cards');
const { Pool } = require('pg');
const { unconfirmedAddress } = require('./unconfirmedAddress');

const runtime = {
  settings: null,
  mailer: null,
  mailStore: null,
  relay: null,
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
    this.locks = new Locks({ connectionString: databaseURI(settings) });
    this.rateLimits = new RateLimits({ connectionString: databaseURI(settings) });
    // Pushes promised by a request, drained by every process (see
    // pushOutbox.js), on a thread of its own (pushDrainThread.js).
    this.pushOutbox = new PushOutbox({ connectionString: databaseURI(settings), relay: this.relay, log });
    this.pushDrain = new PushDrainThread({ connectionString: databaseURI(settings), relay: this.relay, log });
    // For the few questions Parse's queries cannot ask (a File field's value).
    this.sql = new Pool({ connectionString: databaseURI(settings), max: 4 });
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

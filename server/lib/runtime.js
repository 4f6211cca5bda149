'use strict';
// The services shared by the server and its cloud code, made once at start.
const paths = require('./paths');
const { Mailer } = require('./mailer');
const { PushRelay, RemoteRelay, RECORD_PATH } = require('./pushRelay');
const { processPorts, processIndex } = require('./processes');
const { Locks } = require('./locks');
const { RateLimits } = require('./rateLimits');
const { PushOutbox } = require('./pushOutbox');
const { PushDrainThread } = require('./pushDrainThread');
const { createCardProcessor } = require('./cards');
const { Pool } = require('pg');

const runtime = {
  settings: null,
  mailer: null,
  relay: null,
  processIndex: 0,
  hostsRelay: true,
  locks: null,
  rateLimits: null,
  pushOutbox: null,
  pushDrain: null,
  sql: null,
  cards: null,
  log: () => {},

  // The relay itself in the first server process, a hand-over to it in the others.
  init(settings) {
    this.settings = settings;
    this.processIndex = processIndex(settings);
    this.hostsRelay = this.processIndex === 0;
    this.mailer = new Mailer({
      outboxDir: paths.outboxDir,
      from: settings.MAIL_FROM,
      smtp: {
        host: settings.SMTP_HOST,
        port: settings.SMTP_PORT,
        secure: settings.SMTP_SECURE,
        user: settings.SMTP_USER,
        password: settings.SMTP_PASSWORD,
      },
    });
    this.relay = this.hostsRelay
      ? new PushRelay({ file: paths.pushesFile })
      : new RemoteRelay({ url: `http://127.0.0.1:${processPorts(settings)[0]}/relay${RECORD_PATH}`, key: settings.RELAY_KEY });
    this.locks = new Locks({ connectionString: databaseURI(settings) });
    this.rateLimits = new RateLimits({ connectionString: databaseURI(settings) });
    // Pushes promised by a request, drained by every process (see
    // pushOutbox.js), on a thread of its own (pushDrainThread.js).
    const log = (line) => console.log(new Date().toISOString(), line);
    this.log = log;
    this.pushOutbox = new PushOutbox({ connectionString: databaseURI(settings), relay: this.relay, log });
    this.pushDrain = new PushDrainThread({ connectionString: databaseURI(settings), relay: this.relay, log });
    // For the few questions Parse's queries cannot ask (a File field's value).
    this.sql = new Pool({ connectionString: databaseURI(settings), max: 4 });
    this.sql.on('error', () => {});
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

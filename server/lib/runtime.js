'use strict';
// The services shared by the server and its cloud code, made once at start.
const paths = require('./paths');
const { Mailer } = require('./mailer');
const { PushRelay } = require('./pushRelay');
const { Locks } = require('./locks');
const { createCardProcessor } = require('./cards');

const runtime = {
  settings: null,
  mailer: null,
  relay: null,
  locks: null,
  cards: null,

  init(settings) {
    this.settings = settings;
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
    this.relay = new PushRelay({ file: paths.pushesFile });
    this.locks = new Locks({ connectionString: databaseURI(settings) });
    this.cards = createCardProcessor({ secretKey: settings.STRIPE_SECRET_KEY, file: paths.cardsFile });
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

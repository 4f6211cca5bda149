'use strict';
// The local backend: Parse Server on PostgreSQL with the app's cloud code,
// the push relay and the periodic completion of past events. Started by
// scripts/start.sh, once per server process (PARSE_PROCESS_INDEX); reads
// <repo>/.state/backend/settings.env. With several processes each listens
// on a port of its own behind the load balancer; each serves the push
// relay, whose messages are in PostgreSQL.
const fs = require('fs');
const path = require('path');
const http = require('http');
const express = require('express');
const { ParseServer } = require('parse-server');

const paths = require('./lib/paths');
const { RedactingLoggerAdapter, redactConsole } = require('./lib/redactingLogger');

redactConsole();
const settings = require('./lib/settings').read();
const runtime = require('./lib/runtime').init(settings);
const { databaseURI } = require('./lib/runtime');
const { OutboxMailAdapter } = require('./lib/mailAdapter');
const { RelayPushAdapter } = require('./lib/pushAdapter');
const { PostgresFilesAdapter } = require('./lib/filesAdapter');
const { RestClient } = require('./lib/restClient');
const { applySchema } = require('./lib/schema');
const { applyIndexes } = require('./lib/indexes');
const startupReads = require('./lib/startupReads');
const { serverTiming } = require('./lib/serverTiming');
const { installationHandOver } = require('./lib/installationHandOver');
const { trustBalancerHop, trustBalancerAt } = require('./lib/callerAddress');
const { userIdOfSession } = require('./lib/sessionUser');
const geocoder = require('./lib/geocoder');
const mapLibrary = require('./lib/mapLibrary');
const { applyAppConfig } = require('./lib/appConfig');
const cardStandIn = require('./lib/cards/standIn');
const { SearchedHouses } = require('./lib/searchedHouses');
const { processPorts, processCount } = require('./lib/processes');
const { passwordRuleMet, PASSWORD_RULE_TEXT } = require('./cloud/lib/passwordRule');

const several = processCount(settings) > 1;
// Behind the balancer a process listens on the loopback only.
const host = several ? '127.0.0.1' : settings.PARSE_HOST;
const port = processPorts(settings)[runtime.processIndex];
// Cloud code reaches its own process; the app and e-mail links the public address.
const serverURL = `http://127.0.0.1:${port}/parse`;
const publicServerURL = settings.PARSE_SERVER_URL.replace(/\/$/, '');
const publicHost = new URL(publicServerURL).hostname;

function log(...args) {
  console.log(new Date().toISOString(), ...args);
}

async function main() {
  fs.mkdirSync(paths.logsDir, { recursive: true });
  // The scripts find the server by this file (whoever started it).
  fs.writeFileSync(paths.pidFileOf(runtime.processIndex), `${process.pid}\n`);
  await runtime.rateLimits.ensureTable();
  await runtime.pushOutbox.ensureTable();
  await runtime.mailStore.ensureTable();
  await runtime.relay.ensureTables();
  // An earlier version kept these in the server's folder.
  const mailsTaken = await runtime.mailStore.takeInFolder(paths.outboxDir);
  const pushesTaken = await runtime.relay.takeInFile(paths.pushesFile);
  if (mailsTaken || pushesTaken) log(`took in ${mailsTaken} mails and ${pushesTaken} pushes of the server's folder`);
  await runtime.relay.start();
  await runtime.webPush?.ensureTable();
  const searchedHouses = new SearchedHouses(runtime.sql);
  await searchedHouses.ensureTable();
  const cardStore = new cardStandIn.ProcessorStore({ connectionString: databaseURI(settings) });
  await cardStore.ensureTables();
  const filesAdapter = new PostgresFilesAdapter({ connectionString: databaseURI(settings), settings: () => runtime.settings });
  await filesAdapter.ensureTable();
  const parseServer = new ParseServer({
    appId: settings.PARSE_APP_ID,
    appName: 'Orvik Security',
    masterKey: settings.PARSE_MASTER_KEY,
    restAPIKey: settings.PARSE_REST_KEY,
    masterKeyIps: ['127.0.0.1', '::1'],
    databaseURI: databaseURI(settings),
    // Several processes (or hosts) share one database: a class made or
    // changed by one reaches the others' schema caches by PostgreSQL's
    // NOTIFY at once, not never (the cache's default lifetime is endless).
    databaseOptions: { enableSchemaHooks: true },
    cloud: path.join(__dirname, 'cloud', 'main.js'),
    serverURL,
    publicServerURL,
    filesAdapter,
    emailAdapter: new OutboxMailAdapter(runtime.mailer),
    push: { adapter: new RelayPushAdapter(runtime.pushes) },
    // An address is proven by the link of its verification mail before any
    // other mail goes to it (lib/unconfirmedAddress.js); an unconfirmed
    // account still signs in and works. The link lasts a week, and asking
    // again sends the same link while it lasts.
    verifyUserEmails: true,
    preventLoginWithUnverifiedEmail: false,
    emailVerifyTokenValidityDuration: 7 * 24 * 3600,
    emailVerifyTokenReuseIfValid: true,
    // A resend by address is a mail to someone else's box: a few an hour
    // from one caller ("resendverification" is the signed-in app's way).
    rateLimit: [{
      requestPath: '/verificationEmailRequest', requestTimeWindow: 60 * 60 * 1000, requestCount: 3,
      errorResponseMessage: 'Too many links asked for; please try again in an hour.', includeInternalRequests: false,
    }, {
      requestPath: '/apps/:appId/resend_verification_email', requestTimeWindow: 60 * 60 * 1000, requestCount: 3,
      errorResponseMessage: 'Too many links asked for; please try again in an hour.', includeInternalRequests: false,
    }],
    enforcePrivateUsers: true,
    allowClientClassCreation: false,
    enableAnonymousUsers: false,
    enableSanitizedErrorResponse: true,
    maxUploadSize: '20mb',
    fileUpload: {
      enableForPublic: false,
      enableForAnonymousUser: false,
      enableForAuthenticatedUser: true,
      // Pictures only (the app's photos are JPEG); never anything a browser runs.
      fileExtensions: ['^(jpe?g|png|JPE?G|PNG)$'],
      allowedFileUrlDomains: [...new Set([publicHost, '127.0.0.1', 'localhost'])],
    },
    // Who may download is decided per file by the beforeFind trigger.
    fileDownload: { enableForPublic: true, enableForAnonymousUser: false, enableForAuthenticatedUser: true },
    // The app's own rule, applied on every sign-up and password change.
    passwordPolicy: {
      validatorCallback: passwordRuleMet,
      validationError: PASSWORD_RULE_TEXT,
      resetPasswordSuccessOnInvalidEmail: true,
    },
    // Failed sign-ins of an account are counted in the database (so on all
    // processes at once); the tenth in a row locks it for 15 minutes.
    accountLockout: { duration: 15, threshold: 10, unlockOnPasswordReset: true },
    // Options whose defaults are changing, set to the coming values.
    // The verification and password pages, in the app's look and words.
    pages: { encodePageParamHeaders: true, pagesPath: path.join(__dirname, 'pages') },
    readOnlyMasterKeyIps: ['127.0.0.1', '::1'],
    allowAggregationForReadOnlyMasterKey: false,
    requestComplexity: {
      includeDepth: 10, includeCount: 100, subqueryDepth: 10, queryDepth: 10,
      graphQLDepth: 20, graphQLFields: 200, batchRequestLimit: 100,
    },
    // A user reads all of its own record, e-mail included (the app needs it).
    protectedFieldsOwnerExempt: true,
    protectedFieldsTriggerExempt: true,
    protectedFieldsSaveResponseExempt: false,
    installation: { duplicateDeviceTokenActionEnforceAuth: true },
    logsFolder: paths.parseLogsDirOf(runtime.processIndex),
    logLevel: 'warn',
    loggerAdapter: RedactingLoggerAdapter,
    // A function's input is never written to a log (it may carry a card).
    logLevels: { cloudFunctionSuccess: 'silent', cloudFunctionError: 'silent' },
  });
  await parseServer.start();

  // The start-up reads from a cache that every change of their classes clears.
  const cachedReads = new startupReads.StartupReads({
    connectionString: databaseURI(settings), appId: settings.PARSE_APP_ID, restKey: settings.PARSE_REST_KEY, log,
  });

  let ready = false;
  const app = express();
  app.disable('x-powered-by');
  // The balancer on the loopback forwards the caller's address (its own last
  // X-Forwarded-For entry; what a caller wrote before it never counts). Set
  // here, on the app Parse Server is mounted in, whose setting it inherits:
  // the caller's address is what the master key's address rule and the
  // sign-up limits judge.
  // A host of several hears the balancer from its addresses.
  const balancers = settings.BALANCER_ADDRESSES.split(',').map((address) => address.trim()).filter(Boolean);
  app.set('trust proxy', balancers.length ? trustBalancerAt(balancers) : (several ? trustBalancerHop : false));
  app.use(serverTiming());
  // Health answers "ok" only once the schema and permissions are in place.
  app.get('/parse/health', (req, res, next) => (ready ? next() : res.status(503).json({ status: 'initializing' })));
  app.use('/parse', installationHandOver(global.Parse));
  app.use('/parse', cachedReads.middleware());
  app.use('/parse', parseServer.app);
  app.use('/relay', runtime.relay.router());
  if (runtime.webPush) app.use('/webpush', runtime.webPush.router());
  app.use('/geocode', geocoder.router({ houses: searchedHouses, userOfSession: (token) => userIdOfSession(global.Parse, token) }));
  app.use('/maps-library', mapLibrary.router());
  // The card processor's stand-in, at the processor's own paths (/v1/...).
  if (cardStandIn.servedHere(settings)) {
    app.use('/v1', cardStandIn.router({
      store: cardStore, secretKey: settings.STRIPE_SECRET_KEY, publishableKey: settings.STRIPE_PUBLISHABLE_KEY, log,
    }));
  }
  // The app for the web device, on the API's own origin: its page, code and
  // resources as files, nothing hidden (dot files) and no folder listings.
  app.use('/app', express.static(paths.webAppDir, { dotfiles: 'ignore', index: 'index.html', redirect: true }));

  const httpServer = http.createServer(app);
  await new Promise((resolve, reject) => {
    httpServer.once('error', reject);
    httpServer.listen(port, host, resolve);
  });
  log(`process ${runtime.processIndex + 1} of ${processCount(settings)} listening on http://${host}:${port} `
    + `(Parse at /parse, push relay at /relay, geocoder at /geocode, maps library stand-in at /maps-library, card processor stand-in at /v1, web app at /app)`);
  geocoder.load().catch((error) => log('geocoder data failed to load:', error.message || error));

  // Asked of this process itself, one process at a time.
  await runtime.locks.withLock('schema', async () => {
    const api = new RestClient({ ...settings, PARSE_SERVER_URL: serverURL });
    await applySchema(api, log);
    await applyAppConfig(api, settings, log);
    await applyIndexes(databaseURI(settings), log);
    const taken = await filesAdapter.importFolder(paths.filesDir);
    if (taken) log(`took ${taken} file(s) from ${paths.filesDir} into the database`);
    await startupReads.applyTriggers(runtime.sql);
  });
  await cachedReads.start();
  // Pushes queued before (also by a process that stopped) go out now.
  await runtime.pushDrain.start();
  ready = true;
  log('schema applied; ready');

  // Events whose end has passed become Completed. Every process sweeps; the
  // sweep's lock lets one at a time through and the others skip that round.
  // The attendance work (reminders, releases, no-shows, automatic
  // check-outs) goes round with it, under a lock of its own, and so do the
  // orders the app left half way (cloud/lib/orderFinishing.js).
  const { completePastEventsOnce } = require('./cloud/lib/completion');
  const { attendanceStepOnce } = require('./cloud/lib/attendanceWork');
  const { finishOrdersOnce } = require('./cloud/lib/orderFinishing');
  let lastUploadsRound = 0;
  const { moneyRoundOnce } = require('./cloud/lib/moneyWork');
  const sweep = async () => {
    try {
      const done = await completePastEventsOnce();
      if (done?.length) log(`completed ${done.length} past event(s)`);
    } catch (error) {
      log('completion sweep failed:', error.message || error);
    }
    // Unlinked uploads: once an hour is soon enough (a round reads every
    // link); the statement may run in both processes alike.
    if (Date.now() - lastUploadsRound >= 3600 * 1000) {
      lastUploadsRound = Date.now();
      try {
        const removed = await filesAdapter.removeUnlinked();
        if (removed) log(`removed ${removed} unlinked upload(s)`);
      } catch (error) {
        log('removing unlinked uploads failed:', error.message || error);
      }
    }
    try {
      const done = await finishOrdersOnce();
      if (done?.length) log(`finished ${done.length} order(s) the app left half way`);
    } catch (error) {
      log('order finishing failed:', error.message || error);
    }
    try {
      const done = await attendanceStepOnce();
      const counts = Object.entries(done || {}).filter(([, n]) => n > 0);
      if (counts.length) log(`attendance: ${counts.map(([what, n]) => `${what} ${n}`).join(', ')}`);
    } catch (error) {
      log('attendance step failed:', error.message || error);
    }
    try {
      const done = await moneyRoundOnce();
      const counts = Object.entries(done || {}).filter(([, n]) => n > 0);
      if (counts.length) log(`card holds: ${counts.map(([what, n]) => `${what} ${n}`).join(', ')}`);
    } catch (error) {
      log('card hold round failed:', error.message || error);
    }
  };
  const everySeconds = Math.max(5, Number(settings.COMPLETION_INTERVAL_SECONDS) || 60);
  const timer = setInterval(sweep, everySeconds * 1000);
  sweep();

  let stopping = false;
  const shutdown = async (signal) => {
    if (stopping) return;
    stopping = true;
    ready = false;  // the balancer's health check sees it going
    log(`${signal}: shutting down`);
    clearInterval(timer);
    // Requests under way finish (the balancer sends no new ones to a
    // process it found stopping); idle connections go at once.
    const closed = new Promise((resolve) => httpServer.close(resolve));
    runtime.relay.closePolls();
    httpServer.closeIdleConnections?.();
    const cut = setTimeout(() => httpServer.closeAllConnections?.(), 5000);
    await closed;
    clearTimeout(cut);
    await cachedReads.stop().catch(() => {});
    await parseServer.handleShutdown().catch(() => {});
    await runtime.locks.end().catch(() => {});
    await cardStore.end().catch(() => {});
    await filesAdapter.end().catch(() => {});
    await runtime.pushDrain.stop().catch(() => {});
    await runtime.pushOutbox.stop().catch(() => {});
    await runtime.relay.stop().catch(() => {});
    await runtime.webPush?.stop().catch(() => {});
    await runtime.mailStore.end().catch(() => {});
    await runtime.rateLimits.end().catch(() => {});
    await runtime.sql.end().catch(() => {});
    process.exit(0);
  };
  process.on('SIGTERM', () => shutdown('SIGTERM'));
  process.on('SIGINT', () => shutdown('SIGINT'));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

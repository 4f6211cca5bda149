'use strict';
// The local backend: Parse Server on PostgreSQL with the app's cloud code,
// the push relay and the periodic completion of past events, on one port.
// Started by scripts/start.sh; reads <repo>/.state/backend/settings.env.
const fs = require('fs');
const path = require('path');
const http = require('http');
const express = require('express');
const { ParseServer } = require('parse-server');

const paths = require('./lib/paths');
const settings = require('./lib/settings').read();
const runtime = require('./lib/runtime').init(settings);
const { databaseURI } = require('./lib/runtime');
const { OutboxMailAdapter } = require('./lib/mailAdapter');
const { RelayPushAdapter } = require('./lib/pushAdapter');
const { StateFilesAdapter } = require('./lib/filesAdapter');
const { RestClient } = require('./lib/restClient');
const { applySchema } = require('./lib/schema');
const { applyIndexes } = require('./lib/indexes');
const { serverTiming } = require('./lib/serverTiming');
const geocoder = require('./lib/geocoder');

const host = settings.PARSE_HOST;
const port = Number(settings.PARSE_PORT);
const serverURL = `http://${host}:${port}/parse`;

function log(...args) {
  console.log(new Date().toISOString(), ...args);
}

async function main() {
  fs.mkdirSync(paths.logsDir, { recursive: true });
  // The scripts find the server by this file (whoever started it).
  fs.writeFileSync(paths.pidFile, `${process.pid}\n`);
  const parseServer = new ParseServer({
    appId: settings.PARSE_APP_ID,
    appName: 'Guard Booking',
    masterKey: settings.PARSE_MASTER_KEY,
    restAPIKey: settings.PARSE_REST_KEY,
    masterKeyIps: ['127.0.0.1', '::1'],
    databaseURI: databaseURI(settings),
    cloud: path.join(__dirname, 'cloud', 'main.js'),
    serverURL,
    publicServerURL: serverURL,
    filesAdapter: new StateFilesAdapter(paths.filesDir),
    emailAdapter: new OutboxMailAdapter(runtime.mailer),
    push: { adapter: new RelayPushAdapter(runtime.relay) },
    verifyUserEmails: false,
    enforcePrivateUsers: true,
    allowClientClassCreation: false,
    maxUploadSize: '20mb',
    fileUpload: {
      enableForPublic: false,
      enableForAnonymousUser: false,
      enableForAuthenticatedUser: true,
      allowedFileUrlDomains: [...new Set([host, '127.0.0.1', 'localhost'])],
    },
    // Options whose defaults are changing, set to the coming values.
    pages: { encodePageParamHeaders: true },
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
    logsFolder: path.join(paths.logsDir, 'parse'),
    logLevel: 'warn',
  });
  await parseServer.start();

  let ready = false;
  const app = express();
  app.disable('x-powered-by');
  app.use(serverTiming());
  // Health answers "ok" only once the schema and permissions are in place.
  app.get('/parse/health', (req, res, next) => (ready ? next() : res.status(503).json({ status: 'initializing' })));
  app.use('/parse', parseServer.app);
  app.use('/relay', runtime.relay.router());
  app.use('/geocode', geocoder.router());

  const httpServer = http.createServer(app);
  await new Promise((resolve, reject) => {
    httpServer.once('error', reject);
    httpServer.listen(port, host, resolve);
  });
  log(`listening on http://${host}:${port} (Parse at /parse, push relay at /relay, geocoder at /geocode)`);
  geocoder.load().catch((error) => log('geocoder data failed to load:', error.message || error));

  await applySchema(new RestClient(settings), log);
  await applyIndexes(databaseURI(settings), log);
  ready = true;
  log('schema applied; ready');

  // Events whose end has passed become Completed.
  const { completePastEvents } = require('./cloud/lib/completion');
  const sweep = async () => {
    try {
      const done = await completePastEvents();
      if (done.length) log(`completed ${done.length} past event(s)`);
    } catch (error) {
      log('completion sweep failed:', error.message || error);
    }
  };
  const everySeconds = Math.max(5, Number(settings.COMPLETION_INTERVAL_SECONDS) || 60);
  const timer = setInterval(sweep, everySeconds * 1000);
  sweep();

  let stopping = false;
  const shutdown = async (signal) => {
    if (stopping) return;
    stopping = true;
    log(`${signal}: shutting down`);
    clearInterval(timer);
    httpServer.closeAllConnections?.();
    await new Promise((resolve) => httpServer.close(resolve));
    await parseServer.handleShutdown().catch(() => {});
    await runtime.locks.end().catch(() => {});
    process.exit(0);
  };
  process.on('SIGTERM', () => shutdown('SIGTERM'));
  process.on('SIGINT', () => shutdown('SIGINT'));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

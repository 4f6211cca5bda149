'use strict';
// The app's start-up reads (the questions, the service area, the
// promotions, the app's own settings and Parse's configuration) are the
// same for every caller without a session, and every start asks for them:
// each process answers them from a short-lived cache. Every change of
// their classes clears it in every process: triggers on the tables send a
// notification through PostgreSQL (LISTEN/NOTIFY), which each process
// listens to; without that connection nothing is cached.
const crypto = require('crypto');
const { PgListener } = require('./pgListener');

const CLASSES = ['questions', 'catchment', 'promotions', 'orvikconfig'];
// Parse keeps its configuration parameters in this table.
const CONFIG_TABLE = '_GlobalConfig';
const CHANNEL = 'app_startup_reads';
const TTL_MS = 10 * 1000;
const MOST_ENTRIES = 200;
const RECONNECT_MS = 1000;
// Headers of one response only, never kept with an answer.
const PER_RESPONSE_HEADERS = new Set(['content-length', 'etag', 'server-timing', 'set-cookie', 'date']);

// The request paths (below /parse) whose answers are kept.
const CACHED_PATH = new RegExp(`^/(classes/(${CLASSES.join('|')})|config)$`);

// The trigger that tells every listener of a change of the table.
function triggerStatements() {
  const statements = [`CREATE OR REPLACE FUNCTION app_startup_reads_changed() RETURNS trigger
     LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_notify('${CHANNEL}', TG_TABLE_NAME); RETURN NULL; END $$`];
  for (const table of [...CLASSES, CONFIG_TABLE]) {
    statements.push(`DO $$ BEGIN
      IF to_regclass('"${table}"') IS NOT NULL THEN
        CREATE OR REPLACE TRIGGER app_startup_reads_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE
          ON "${table}" FOR EACH STATEMENT EXECUTE FUNCTION app_startup_reads_changed();
      END IF; END $$`);
  }
  return statements;
}

// Installs the triggers (idempotent; tables made later get theirs at the
// next start).
async function applyTriggers(sql) {
  for (const statement of triggerStatements()) await sql.query(statement);
}

function sameText(a, b) {
  const x = Buffer.from(String(a ?? ''));
  const y = Buffer.from(String(b ?? ''));
  return x.length === y.length && crypto.timingSafeEqual(x, y);
}

class StartupReads {
  // `connectionString` of the database; `keys` the app's id and REST key.
  constructor({ connectionString, appId, restKey, ttlMs = TTL_MS, log = () => {} }) {
    this.connectionString = connectionString;
    this.appId = appId;
    this.restKey = restKey;
    this.ttlMs = ttlMs;
    this.log = log;
    this.entries = new Map();
    // Raised by every change: an answer read before a change is not kept.
    this.generation = 0;
    this.listening = false;
    this.listener = new PgListener({
      connectionString,
      channels: CHANNEL,
      onNotification: () => this.clear(),
      // What was kept before (if anything) may have changed meanwhile.
      onChange: (up, reason) => {
        this.listening = up;
        this.clear();
        if (!up) this.log(`start-up reads cache: not listening (${reason})`);
      },
      reconnectMs: RECONNECT_MS,
    });
  }

  clear() {
    this.generation += 1;
    this.entries.clear();
  }

  // Listens for changes, reconnecting while the process runs.
  async start() {
    await this.listener.start();
  }

  async stop() {
    await this.listener.stop();
    this.listening = false;
    this.clear();
  }

  // Whether the request is one of the reads, asked as the app asks it: a
  // GET with the app's keys in its headers, without a session or the
  // master key (whose answers may differ).
  cacheable(req) {
    if (req.method !== 'GET' || !CACHED_PATH.test(req.path)) return false;
    const header = (name) => req.headers[name];
    if (header('x-parse-session-token') || header('x-parse-master-key')) return false;
    return sameText(header('x-parse-application-id'), this.appId)
      && sameText(header('x-parse-rest-api-key'), this.restKey);
  }

  // Express middleware, mounted where Parse Server is (/parse).
  middleware() {
    return (req, res, next) => {
      if (!this.listening || !this.cacheable(req)) return next();
      const key = req.url;
      const kept = this.entries.get(key);
      if (kept && kept.until > Date.now()) {
        res.set(kept.headers);
        res.status(200).type('application/json').send(kept.body);
        return undefined;
      }
      if (kept) this.entries.delete(key);
      const generation = this.generation;
      const json = res.json.bind(res);
      res.json = (value) => {
        if (res.statusCode === 200 && this.listening && generation === this.generation) {
          if (this.entries.size >= MOST_ENTRIES) this.entries.delete(this.entries.keys().next().value);
          // Parse's own headers (its cross-origin ones) go with the answer.
          const headers = Object.fromEntries(Object.entries(res.getHeaders())
            .filter(([name]) => !PER_RESPONSE_HEADERS.has(name)));
          this.entries.set(key, { body: JSON.stringify(value), headers, until: Date.now() + this.ttlMs });
        }
        return json(value);
      };
      return next();
    };
  }
}

module.exports = { StartupReads, applyTriggers, CHANNEL, CLASSES };

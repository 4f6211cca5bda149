'use strict';
// The stand-in's store in PostgreSQL, in a schema of its own: every object
// (token, customer, payment intent, charge, refund, account, transfer) is a
// row of `objects` keyed by its id with its fields as JSON, and each
// idempotency key's first answer is a row of `idempotency`. A request runs
// in one transaction; the objects it changes are read FOR UPDATE, so two
// requests on one object, in any server process, take turns.
const crypto = require('crypto');
const { Pool } = require('pg');
const { inTransaction } = require('../../transaction');

const SCHEMA = 'card_processor';

function newId(prefix) {
  return `${prefix}_${crypto.randomBytes(18).toString('base64url').replace(/[-_]/g, '').slice(0, 24)}`;
}

function now() {
  return Math.floor(Date.now() / 1000);
}

// One request's view of the store, inside its transaction.
class Transaction {
  constructor(connection) {
    this.connection = connection;
  }

  async get(id, { type, forUpdate = false } = {}) {
    const { rows } = await this.connection.query(
      `SELECT data FROM ${SCHEMA}.objects WHERE id = $1 AND ($2::text IS NULL OR type = $2)${forUpdate ? ' FOR UPDATE' : ''}`,
      [String(id), type ?? null],
    );
    return rows[0]?.data ?? null;
  }

  async put(object) {
    await this.connection.query(
      `INSERT INTO ${SCHEMA}.objects (id, type, data) VALUES ($1, $2, $3)
       ON CONFLICT (id) DO UPDATE SET data = EXCLUDED.data, updated_at = now()`,
      [object.id, object.object, object],
    );
    return object;
  }

  async findIdempotent(scope, key) {
    const { rows } = await this.connection.query(
      `SELECT request_hash, status, body FROM ${SCHEMA}.idempotency WHERE scope = $1 AND key = $2`, [scope, key]);
    return rows[0] ?? null;
  }

  async keepIdempotent(scope, key, requestHash, status, body) {
    await this.connection.query(
      `INSERT INTO ${SCHEMA}.idempotency (scope, key, request_hash, status, body) VALUES ($1, $2, $3, $4, $5)`,
      [scope, key, requestHash, status, body]);
  }

  // The stand-in's clock, in seconds: the real one moved by the offset the
  // tests may set (a "clock" row), so that holds can be seen to expire.
  async clockNow() {
    const { rows } = await this.connection.query(`SELECT data FROM ${SCHEMA}.objects WHERE id = 'clock' AND type = 'clock'`);
    return now() + (Number(rows[0]?.data?.offsetSeconds) || 0);
  }

  query(text, values) {
    return this.connection.query(text, values);
  }
}

class ProcessorStore {
  constructor({ connectionString, max = 4 }) {
    this.pool = new Pool({ connectionString, max });
    this.pool.on('error', () => {});
  }

  // Made by whichever process starts first; the others wait for it.
  async ensureTables() {
    await this.inTransaction(async (tx) => {
      await tx.query('SELECT pg_advisory_xact_lock(hashtextextended($1, 0))', [`${SCHEMA}:schema`]);
      await tx.query(`CREATE SCHEMA IF NOT EXISTS ${SCHEMA}`);
      await tx.query(`CREATE TABLE IF NOT EXISTS ${SCHEMA}.objects (
        id text PRIMARY KEY, type text NOT NULL, data jsonb NOT NULL,
        created_at timestamptz NOT NULL DEFAULT now(), updated_at timestamptz NOT NULL DEFAULT now())`);
      await tx.query(`CREATE TABLE IF NOT EXISTS ${SCHEMA}.idempotency (
        scope text NOT NULL, key text NOT NULL, request_hash text NOT NULL, status integer NOT NULL,
        body jsonb NOT NULL, created_at timestamptz NOT NULL DEFAULT now(), PRIMARY KEY (scope, key))`);
      // The processor keeps keys for 24 hours.
      await tx.query(`DELETE FROM ${SCHEMA}.idempotency WHERE created_at < now() - interval '24 hours'`);
    });
  }

  // Runs fn(tx) in one transaction; lockName, when given, is held until it ends.
  async inTransaction(fn, { lockName } = {}) {
    return inTransaction(this.pool, async (connection) => {
      if (lockName) await connection.query('SELECT pg_advisory_xact_lock(hashtextextended($1, 0))', [lockName]);
      return fn(new Transaction(connection));
    });
  }

  // Whether the tests have switched an outage on (see router.js).
  async inOutage() {
    const { rows } = await this.pool.query(`SELECT 1 FROM ${SCHEMA}.objects WHERE id = 'outage' AND type = 'outage'`);
    return rows.length > 0;
  }

  end() {
    return this.pool.end();
  }
}

module.exports = { ProcessorStore, Transaction, SCHEMA, newId, now };

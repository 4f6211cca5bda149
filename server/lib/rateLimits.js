'use strict';
// Rate limits kept in PostgreSQL, so that they hold however many server
// processes share the database. Each hit is a row (key, time); a hit is
// counted and checked in one transaction under the key's advisory lock, so
// callers racing at the limit, in any process, never both get through.
const { Pool } = require('pg');
const { inTransaction } = require('./transaction');

const TABLE = 'app_rate_hits';

class RateLimits {
  constructor({ connectionString, max = 4 }) {
    this.pool = new Pool({ connectionString, max });
    this.pool.on('error', () => {});
  }

  async ensureTable() {
    await this.pool.query(`CREATE TABLE IF NOT EXISTS ${TABLE} (key text NOT NULL, at timestamptz NOT NULL DEFAULT now())`);
    await this.pool.query(`CREATE INDEX IF NOT EXISTS ${TABLE}_key_at ON ${TABLE} (key, at)`);
  }

  // Counts one hit on key when fewer than `limit` fell in the last
  // `windowSeconds`; answers whether it was counted (false: over the limit).
  async hit(key, { limit, windowSeconds }) {
    return inTransaction(this.pool, async (connection) => {
      await connection.query('SELECT pg_advisory_xact_lock(hashtextextended($1, 0))', [`rate:${key}`]);
      const window = `${Number(windowSeconds)} seconds`;
      await connection.query(`DELETE FROM ${TABLE} WHERE key = $1 AND at < now() - $2::interval`, [key, window]);
      const { rows } = await connection.query(`SELECT count(*)::int AS n FROM ${TABLE} WHERE key = $1`, [key]);
      const allowed = rows[0].n < limit;
      if (allowed) await connection.query(`INSERT INTO ${TABLE} (key) VALUES ($1)`, [key]);
      return allowed;
    });
  }

  // Forgets the hits of keys starting with prefix (administration and tests).
  async clear(prefix) {
    await this.pool.query(`DELETE FROM ${TABLE} WHERE starts_with(key, $1)`, [prefix]);
  }

  end() {
    return this.pool.end();
  }
}

module.exports = { RateLimits, TABLE };

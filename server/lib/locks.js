'use strict';
// Named mutual exclusion on PostgreSQL advisory locks. Each holder keeps a
// transaction open on a connection of its own pool (not the server's, so a
// crowd of waiters can never starve the holder of a connection); the lock
// goes when that transaction ends, also if the process dies.
const { Pool } = require('pg');
const { inTransaction } = require('./transaction');

class Locks {
  constructor({ connectionString, max = 8, waitSeconds = 15 }) {
    this.pool = new Pool({ connectionString, max });
    this.waitSeconds = waitSeconds;
    // A broken idle connection must not take the process down.
    this.pool.on('error', () => {});
  }

  // name: one lock's name, or several, taken in sorted order on one
  // connection, so that two holders of overlapping lists never wait for
  // each other.
  async withLock(name, fn) {
    return inTransaction(this.pool, async (connection) => {
      await connection.query(`SET LOCAL lock_timeout = '${Number(this.waitSeconds) * 1000}ms'`);
      for (const each of [...new Set([].concat(name))].sort()) {
        await connection.query('SELECT pg_advisory_xact_lock(hashtextextended($1, 0))', [each]);
      }
      return fn();
    });
  }

  // Runs fn under the named lock when nobody holds it, else does nothing and
  // answers undefined (for work that one holder at a time is enough for).
  async ifFree(name, fn) {
    return inTransaction(this.pool, async (connection) => {
      const { rows } = await connection.query('SELECT pg_try_advisory_xact_lock(hashtextextended($1, 0)) AS got', [name]);
      return rows[0].got ? fn() : undefined;
    });
  }

  end() {
    return this.pool.end();
  }
}

module.exports = { Locks };

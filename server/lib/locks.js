'use strict';
// Named mutual exclusion on PostgreSQL advisory locks. Each holder keeps a
// transaction open on a connection of its own pool (not the server's, so a
// crowd of waiters can never starve the holder of a connection); the lock
// goes when that transaction ends, also if the process dies.
const { Pool } = require('pg');

class Locks {
  constructor({ connectionString, max = 8, waitSeconds = 15 }) {
    this.pool = new Pool({ connectionString, max });
    this.waitSeconds = waitSeconds;
    // A broken idle connection must not take the process down.
    this.pool.on('error', () => {});
  }

  // `names` is one name or a list; a list is taken in sorted order, so two
  // holders of overlapping lists can never wait on each other.
  async withLock(names, fn) {
    const ordered = [...new Set([].concat(names))].sort();
    const connection = await this.pool.connect();
    let failed = false;
    try {
      await connection.query('BEGIN');
      await connection.query(`SET LOCAL lock_timeout = '${Number(this.waitSeconds) * 1000}ms'`);
      for (const name of ordered) {
        await connection.query('SELECT pg_advisory_xact_lock(hashtextextended($1, 0))', [name]);
      }
      const result = await fn();
      await connection.query('COMMIT');
      return result;
    } catch (error) {
      failed = true;
      await connection.query('ROLLBACK').catch(() => {});
      throw error;
    } finally {
      connection.release(failed ? true : undefined);
    }
  }

  end() {
    return this.pool.end();
  }
}

module.exports = { Locks };

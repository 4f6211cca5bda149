'use strict';
// The houses a user has looked up by a street the offline address look-up
// does not know (not one of its grid's), kept in PostgreSQL so that every
// server process finds them again: a search places such an address at a
// position of its own near the ZIP or city it names, and that user's
// reverse look-up of the position answers the address as it was searched,
// as a real service knows the streets it has been asked about. What one
// user typed is never answered to another.
const { inTransaction } = require('./transaction');

const TABLE = 'app_user_searched_houses';
// The earlier table was shared by every caller: its typed streets go.
const SHARED_TABLE = 'app_searched_houses';
// Positions within this many degrees (about 10 cm) are the same house.
const SAME = 1e-6;
// At most this many houses are kept for one user and in all; later ones are
// answered, not kept.
const MAX_HOUSES_PER_USER = 200;
const MAX_HOUSES = 10000;

class SearchedHouses {
  constructor(pool) { this.pool = pool; }

  async ensureTable() {
    await this.pool.query(`CREATE TABLE IF NOT EXISTS ${TABLE} (user_id text NOT NULL,
      lat double precision NOT NULL, lon double precision NOT NULL,
      house_number text NOT NULL, road text NOT NULL, PRIMARY KEY (user_id, lat, lon))`);
    await this.pool.query(`DROP TABLE IF EXISTS ${SHARED_TABLE}`);
  }

  // Keeps one house of the user; a position already taken keeps its first
  // address. The caps are counted under one lock, so they hold however many
  // searches arrive at once, in any process.
  async remember(userId, { lat, lon, houseNumber, road }) {
    await inTransaction(this.pool, async (connection) => {
      await connection.query('SELECT pg_advisory_xact_lock(hashtextextended($1, 0))', [TABLE]);
      await connection.query(
        `INSERT INTO ${TABLE} (user_id, lat, lon, house_number, road)
           SELECT $1, $2::float8, $3::float8, $4, $5
            WHERE (SELECT count(*) FROM ${TABLE} WHERE user_id = $1) < $6 AND (SELECT count(*) FROM ${TABLE}) < $7
         ON CONFLICT DO NOTHING`,
        [String(userId), lat, lon, String(houseNumber || ''), String(road), MAX_HOUSES_PER_USER, MAX_HOUSES],
      );
    });
  }

  // The user's house kept at a position, or null.
  async at(userId, lat, lon) {
    const { rows } = await this.pool.query(
      `SELECT lat, lon, house_number, road FROM ${TABLE}
        WHERE user_id = $4 AND lat BETWEEN $1::float8 - $3 AND $1::float8 + $3 AND lon BETWEEN $2::float8 - $3 AND $2::float8 + $3
        ORDER BY abs(lat - $1) + abs(lon - $2) LIMIT 1`,
      [lat, lon, SAME, String(userId)],
    );
    if (!rows.length) return null;
    const [row] = rows;
    return { lat: row.lat, lon: row.lon, houseNumber: row.house_number || null, road: row.road };
  }

  // Forgets the houses of a user (an account removed, the tests).
  async forget(userId) {
    await this.pool.query(`DELETE FROM ${TABLE} WHERE user_id = $1`, [String(userId)]);
  }
}

module.exports = { SearchedHouses, MAX_HOUSES, MAX_HOUSES_PER_USER, TABLE };

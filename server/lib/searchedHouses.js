'use strict';
// The houses the offline address look-up has been asked for by a street it
// does not know (not one of its grid's), kept in PostgreSQL so that every
// server process finds them again: a search places such an address at a
// position of its own near the ZIP or city it names, and a reverse look-up
// of that position answers the address as it was searched, as a real
// service knows the streets it has been asked about.
const TABLE = 'app_searched_houses';
// Positions within this many degrees (about 10 cm) are the same house.
const SAME = 1e-6;
// At most this many houses are kept; later ones are answered, not kept.
const MAX_HOUSES = 10000;

class SearchedHouses {
  constructor(pool) { this.pool = pool; }

  async ensureTable() {
    await this.pool.query(`CREATE TABLE IF NOT EXISTS ${TABLE} (lat double precision NOT NULL, lon double precision NOT NULL,
      house_number text NOT NULL, road text NOT NULL, PRIMARY KEY (lat, lon))`);
  }

  // Keeps one house; a position already taken keeps its first address.
  async remember({ lat, lon, houseNumber, road }) {
    await this.pool.query(
      `INSERT INTO ${TABLE} (lat, lon, house_number, road)
         SELECT $1::float8, $2::float8, $3, $4 WHERE (SELECT count(*) FROM ${TABLE}) < $5
       ON CONFLICT DO NOTHING`,
      [lat, lon, String(houseNumber || ''), String(road), MAX_HOUSES],
    );
  }

  // The house kept at a position, or null.
  async at(lat, lon) {
    const { rows } = await this.pool.query(
      `SELECT lat, lon, house_number, road FROM ${TABLE}
        WHERE lat BETWEEN $1::float8 - $3 AND $1::float8 + $3 AND lon BETWEEN $2::float8 - $3 AND $2::float8 + $3
        ORDER BY abs(lat - $1) + abs(lon - $2) LIMIT 1`,
      [lat, lon, SAME],
    );
    if (!rows.length) return null;
    const [row] = rows;
    return { lat: row.lat, lon: row.lon, houseNumber: row.house_number || null, road: row.road };
  }
}

module.exports = { SearchedHouses, MAX_HOUSES };

'use strict';
// Uploaded files kept in PostgreSQL (table app_files), so that every server
// process serves them and no server's folder holds any state. A row holds
// the bytes, their type, their size and their uploader (from the upload's
// metadata, which the file rules set). Storing checks what no trigger can
// see in a streamed upload, in one transaction under the uploader's lock:
// the bytes are the picture the name says, no larger than one picture may
// be, and within the uploader's quota, however many uploads arrive at once.
// Files an earlier version kept in a folder are taken in once at start.
const fs = require('fs');
const path = require('path');
const { Pool } = require('pg');
const { inTransaction } = require('./transaction');
const { isPictureNamed } = require('./pictureBytes');

const TABLE = 'app_files';
const MB = 1024 * 1024;
const DEFAULTS = { UPLOAD_MAX_MB: 10, UPLOAD_QUOTA_MB: 60, UNLINKED_UPLOAD_HOURS: 24 };

// The columns that link a file (Parse keeps a File column as its name).
const LINKS = [
  ...['userPhoto', 'GuardCard', 'Driver', 'CPRCard', 'Shield', 'GunLicense'].map((column) => ['_User', column]),
  ['promotions', 'promoimage'],
];

function fileError(message) {
  return new Parse.Error(Parse.Error.FILE_SAVE_ERROR, message);
}

class PostgresFilesAdapter {
  // settings: () => the settings (read at each use, for the limits).
  constructor({ connectionString, settings = () => ({}) }) {
    this.pool = new Pool({ connectionString, max: 4 });
    this.pool.on('error', () => {});
    this.settings = settings;
  }

  setting(name) {
    const value = Number(this.settings()?.[name]);
    return Number.isFinite(value) && value > 0 ? value : DEFAULTS[name];
  }

  async ensureTable() {
    await this.pool.query(`CREATE TABLE IF NOT EXISTS ${TABLE} (name text PRIMARY KEY, uploader text,
      content_type text, size integer NOT NULL, data bytea NOT NULL, created_at timestamptz NOT NULL DEFAULT now())`);
    await this.pool.query(`CREATE INDEX IF NOT EXISTS ${TABLE}_uploader ON ${TABLE} (uploader, created_at)`);
  }

  async createFile(filename, data, contentType, options = {}) {
    const bytes = Buffer.isBuffer(data) ? data : Buffer.from(data);
    const uploader = typeof options.metadata?.uploader === 'string' ? options.metadata.uploader : null;
    if (uploader) {
      if (!isPictureNamed(filename, bytes)) throw fileError('The file is not the JPEG or PNG picture its name says.');
      const maxMb = this.setting('UPLOAD_MAX_MB');
      if (bytes.length > maxMb * MB) throw fileError(`A picture can be at most ${maxMb} MB.`);
    }
    await inTransaction(this.pool, async (connection) => {
      if (uploader) {
        await connection.query('SELECT pg_advisory_xact_lock(hashtextextended($1, 0))', [`files:${uploader}`]);
        const { rows } = await connection.query(`SELECT COALESCE(sum(size), 0)::bigint AS used FROM ${TABLE} WHERE uploader = $1`, [uploader]);
        const quotaMb = this.setting('UPLOAD_QUOTA_MB');
        if (Number(rows[0].used) + bytes.length > quotaMb * MB) {
          throw fileError(`Your uploads take more than ${quotaMb} MB; pictures you no longer use are removed within a day.`);
        }
      }
      await connection.query(`INSERT INTO ${TABLE} (name, uploader, content_type, size, data) VALUES ($1, $2, $3, $4, $5)`,
        [filename, uploader, contentType || null, bytes.length, bytes]);
    });
    return { name: filename, location: filename };
  }

  async deleteFile(filename) {
    await this.pool.query(`DELETE FROM ${TABLE} WHERE name = $1`, [filename]);
  }

  async getFileData(filename) {
    const { rows } = await this.pool.query(`SELECT data FROM ${TABLE} WHERE name = $1`, [filename]);
    if (!rows.length) throw new Error('file not found');
    return rows[0].data;
  }

  getFileLocation(config, filename) {
    return `${config.mount}/files/${config.applicationId}/${encodeURIComponent(filename)}`;
  }

  validateFilename() {
    return null;
  }

  // Uploads of users linked by no record once they are `hours` old (an
  // upload that was never used, a picture since replaced), with the records
  // of their uploaders. One statement: it may run in every process at once.
  // The linked names are read once (a hashed set), not looked up per file.
  async removeUnlinked(hours = this.setting('UNLINKED_UPLOAD_HOURS')) {
    const linked = LINKS.map(([table, column]) => `SELECT "${column}" FROM "${table}" WHERE "${column}" IS NOT NULL`).join(' UNION ALL ');
    const { rows } = await this.pool.query(`
      WITH gone AS (
        DELETE FROM ${TABLE} f WHERE f.uploader IS NOT NULL AND f.created_at < now() - $1::interval
          AND f.name NOT IN (${linked})
        RETURNING f.name),
      records AS (DELETE FROM "StoredFile" s USING gone WHERE s."name" = gone.name RETURNING s."name")
      SELECT name FROM gone WHERE (SELECT count(*) FROM records) >= 0`, [`${Number(hours)} hours`]);
    return rows.length;
  }

  // Takes in the files an earlier version kept in `directory` (their
  // uploaders from the StoredFile records), then removes them there.
  async importFolder(directory) {
    if (!fs.existsSync(directory)) return 0;
    let taken = 0;
    for (const entry of fs.readdirSync(directory, { withFileTypes: true })) {
      if (!entry.isFile()) continue;
      const file = path.join(directory, entry.name);
      let name;
      try {
        name = decodeURIComponent(entry.name);
      } catch {
        continue; // not a name this server wrote
      }
      const bytes = fs.readFileSync(file);
      await this.pool.query(`INSERT INTO ${TABLE} (name, uploader, size, data)
        SELECT $1, (SELECT "uploader" FROM "StoredFile" WHERE "name" = $1 LIMIT 1), $2, $3 ON CONFLICT DO NOTHING`,
      [name, bytes.length, bytes]);
      fs.unlinkSync(file);
      taken += 1;
    }
    return taken;
  }

  end() {
    return this.pool.end();
  }
}

module.exports = { PostgresFilesAdapter, TABLE };

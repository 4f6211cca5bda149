'use strict';
// The mail outbox, kept in PostgreSQL (when no SMTP server is set), so
// that every server process, on any host, writes into one outbox and every
// reader (the tests, the administrator's command) sees all of it. A row is
// one mail: its kind, addresses, subject, text and time, and the whole
// record as JSON.
const fs = require('fs');
const path = require('path');
const { Pool } = require('pg');

const TABLE = 'app_mail_outbox';

class MailStore {
  // pool: a pg Pool (or anything with query); else one is made of
  // connectionString (allowExitOnIdle: a reader that lets its process end).
  constructor({ pool, connectionString, table = TABLE, max = 2, allowExitOnIdle = false } = {}) {
    if (!/^[a-z_][a-z0-9_]*$/.test(table)) throw new Error('invalid mail outbox table name');
    this.table = table;
    this.ownsPool = !pool;
    this.pool = pool || new Pool({ connectionString, max, allowExitOnIdle });
    if (this.ownsPool) this.pool.on('error', () => {});
  }

  async ensureTable() {
    await this.pool.query(`CREATE TABLE IF NOT EXISTS ${this.table} (
      seq bigserial PRIMARY KEY,
      id text NOT NULL UNIQUE,
      kind text NOT NULL,
      sent_at timestamptz NOT NULL,
      to_address text NOT NULL,
      reply_to text,
      subject text NOT NULL,
      body text NOT NULL,
      record jsonb NOT NULL)`);
    await this.pool.query(`CREATE INDEX IF NOT EXISTS ${this.table}_to ON ${this.table} (lower(to_address), seq)`);
  }

  async add(record) {
    await this.pool.query(`INSERT INTO ${this.table} (id, kind, sent_at, to_address, reply_to, subject, body, record)
      VALUES ($1, $2, $3, $4, $5, $6, $7, $8)`,
    [record.id, record.kind, record.date, record.to, record.replyTo ?? null, record.subject, record.text, JSON.stringify(record)]);
  }

  // The mails, oldest first: to one address (any case), of one kind, the
  // last N only.
  async list({ to, kind, last } = {}) {
    const where = [];
    const values = [];
    if (to) {
      values.push(String(to));
      where.push(`lower(to_address) = lower($${values.length})`);
    }
    if (kind) {
      values.push(String(kind));
      where.push(`kind = $${values.length}`);
    }
    const clause = where.length ? `WHERE ${where.join(' AND ')}` : '';
    const limit = Number.isInteger(last) && last > 0 ? `LIMIT ${last}` : '';
    const { rows } = await this.pool.query(`SELECT record FROM (
      SELECT seq, record FROM ${this.table} ${clause} ORDER BY seq DESC ${limit}) newest ORDER BY seq`, values);
    return rows.map((row) => row.record);
  }

  // Takes in the mails of an earlier version's outbox folder (a
  // <id>.json per mail) and removes the folder; answers how many.
  async takeInFolder(dir) {
    if (!dir || !fs.existsSync(dir)) return 0;
    let taken = 0;
    for (const name of fs.readdirSync(dir).filter((n) => n.endsWith('.json')).sort()) {
      let record;
      try {
        record = JSON.parse(fs.readFileSync(path.join(dir, name), 'utf8'));
      } catch {
        continue;   // a torn file
      }
      if (!record?.id || !record.to || !record.date) continue;
      const { rowCount } = await this.pool.query(`INSERT INTO ${this.table} (id, kind, sent_at, to_address, reply_to, subject, body, record)
        VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (id) DO NOTHING`,
      [record.id, record.kind || 'mail', record.date, record.to, record.replyTo ?? null, record.subject ?? '', record.text ?? '', JSON.stringify(record)]);
      taken += rowCount;
    }
    fs.rmSync(dir, { recursive: true, force: true });
    return taken;
  }

  async end() {
    if (this.ownsPool) await this.pool.end().catch(() => {});
  }
}

// A mail as a person reads it: its headers, a blank line, its text.
function mailText(record) {
  const headers = [
    `Message-ID: ${record.messageId}`,
    `Date: ${new Date(record.date).toUTCString()}`,
    `From: ${record.from}`,
    `To: ${record.to}`,
    ...(record.replyTo ? [`Reply-To: ${record.replyTo}`] : []),
    `Subject: ${record.subject}`,
    `X-Mail-Kind: ${record.kind}`,
    'Content-Type: text/plain; charset=utf-8',
  ];
  return `${headers.join('\n')}\n\n${record.text}\n`;
}

module.exports = { MailStore, mailText, TABLE };

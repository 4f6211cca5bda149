'use strict';
// Outgoing e-mail. Without SMTP settings every message becomes a file pair
// in the outbox: <stamp>-<kind>.txt (headers and text body, for a person)
// and <stamp>-<kind>.json (the same as JSON, for tests and tools). With
// SMTP_HOST set, messages are sent through that server instead.
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');

let sequence = 0;

function stamp(date) {
  // 2025-01-31T12-00-00-123Z: sortable and safe in file names.
  return date.toISOString().replace(/[:.]/g, '-');
}

function headerSafe(value) {
  return String(value ?? '').replace(/[\r\n]+/g, ' ').trim();
}

class Mailer {
  constructor({ outboxDir, from, smtp } = {}) {
    this.outboxDir = outboxDir;
    // A bare address gets the service's name.
    this.from = from && !from.includes('<') ? `Orvik Security <${from}>` : from;
    this.transport = null;
    if (smtp && smtp.host) {
      // Loaded only when used, so the outbox mode needs nothing else.
      const nodemailer = require('nodemailer');
      this.transport = nodemailer.createTransport({
        host: smtp.host,
        port: Number(smtp.port) || 587,
        secure: smtp.secure === true || smtp.secure === 'true',
        auth: smtp.user ? { user: smtp.user, pass: smtp.password } : undefined,
      });
    } else if (outboxDir) {
      fs.mkdirSync(outboxDir, { recursive: true });
    }
  }

  get mode() {
    return this.transport ? 'smtp' : 'outbox';
  }

  // message: { to, subject, text, kind, replyTo }; resolves to its record.
  async send(message) {
    if (!message || !message.to) throw new Error('an e-mail needs a recipient');
    const date = new Date();
    const kind = String(message.kind || 'mail').replace(/[^A-Za-z0-9_-]/g, '') || 'mail';
    const record = {
      // Several server processes write here: the random part keeps ids apart.
      id: `${stamp(date)}-${String(++sequence).padStart(4, '0')}${crypto.randomBytes(3).toString('hex')}-${kind}`,
      kind,
      date: date.toISOString(),
      messageId: `<${crypto.randomUUID()}@guardbooking.localhost>`,
      from: headerSafe(message.from || this.from),
      to: headerSafe(message.to),
      replyTo: message.replyTo ? headerSafe(message.replyTo) : undefined,
      subject: headerSafe(message.subject),
      text: String(message.text ?? ''),
    };
    if (this.transport) {
      await this.transport.sendMail({
        from: record.from,
        to: record.to,
        replyTo: record.replyTo,
        subject: record.subject,
        text: record.text,
        messageId: record.messageId,
        headers: { 'X-Mail-Kind': kind },
      });
      return record;
    }
    const headers = [
      `Message-ID: ${record.messageId}`,
      `Date: ${date.toUTCString()}`,
      `From: ${record.from}`,
      `To: ${record.to}`,
      ...(record.replyTo ? [`Reply-To: ${record.replyTo}`] : []),
      `Subject: ${record.subject}`,
      `X-Mail-Kind: ${kind}`,
      'Content-Type: text/plain; charset=utf-8',
    ];
    const base = path.join(this.outboxDir, record.id);
    // The JSON twin is written last and renamed into place, so a reader that
    // sees it also sees the text file.
    fs.writeFileSync(`${base}.txt`, `${headers.join('\n')}\n\n${record.text}\n`);
    fs.writeFileSync(`${base}.json.tmp`, JSON.stringify(record, null, 2) + '\n');
    fs.renameSync(`${base}.json.tmp`, `${base}.json`);
    return record;
  }

  // The outbox's messages, oldest first (outbox mode only).
  list() {
    return listOutbox(this.outboxDir);
  }
}

function listOutbox(outboxDir) {
  if (!outboxDir || !fs.existsSync(outboxDir)) return [];
  return fs.readdirSync(outboxDir)
    .filter((name) => name.endsWith('.json'))
    .sort()
    .map((name) => JSON.parse(fs.readFileSync(path.join(outboxDir, name), 'utf8')));
}

module.exports = { Mailer, listOutbox };

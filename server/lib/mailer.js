'use strict';
// Outgoing e-mail. Without SMTP settings every message is a row of the mail
// outbox in PostgreSQL (mailStore.js), read by the tests and by
// `scripts/admin.js mails`. With SMTP_HOST set, messages are sent through
// that server instead. `holds(message)`, when set, keeps back a message to
// an address its account has not confirmed yet (unconfirmedAddress.js):
// the verification mail alone goes to such an address.
const crypto = require('crypto');

let sequence = 0;

// The one kind of mail that goes to an address before it is confirmed.
const VERIFICATION_KIND = 'verifyemail';

function stamp(date) {
  // 2025-01-31T12-00-00-123Z: sortable, and readable in a mail's id.
  return date.toISOString().replace(/[:.]/g, '-');
}

function headerSafe(value) {
  return String(value ?? '').replace(/[\r\n]+/g, ' ').trim();
}

class Mailer {
  constructor({ store, from, smtp } = {}) {
    this.store = store;
    // A bare address gets the service's name.
    this.from = from && !from.includes('<') ? `Orvik Security <${from}>` : from;
    this.transport = null;
    this.holds = null;
    if (smtp && smtp.host) {
      // Loaded only when used, so the outbox mode needs nothing else.
      const nodemailer = require('nodemailer');
      this.transport = nodemailer.createTransport({
        host: smtp.host,
        port: Number(smtp.port) || 587,
        secure: smtp.secure === true || smtp.secure === 'true',
        auth: smtp.user ? { user: smtp.user, pass: smtp.password } : undefined,
      });
    }
  }

  get mode() {
    return this.transport ? 'smtp' : 'outbox';
  }

  // message: { to, subject, text, kind, replyTo }; resolves to its record,
  // or to null when it was held back.
  async send(message) {
    if (!message || !message.to) throw new Error('an e-mail needs a recipient');
    if (this.holds && message.kind !== VERIFICATION_KIND && (await this.holds(message))) return null;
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
    if (!this.store) throw new Error('no mail outbox and no SMTP server set');
    await this.store.add(record);
    return record;
  }
}

module.exports = { Mailer, VERIFICATION_KIND };

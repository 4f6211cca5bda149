'use strict';
// A connection that LISTENs on PostgreSQL channels for as long as it runs:
// each notification goes to onNotification(message) (message.channel,
// message.payload). A connection that fails or ends is made again after
// `reconnectMs`, and onChange(up, reason) tells of every change between
// listening and not (the first failed attempt included), so that a caller
// falls back to looking for itself while nobody tells it of changes.
const { Client } = require('pg');

const CHANNEL = /^[a-z_][a-z0-9_]*$/;

class PgListener {
  constructor({ connectionString, channels, onNotification, onChange = () => {}, reconnectMs = 1000 }) {
    const names = [].concat(channels);
    if (!names.length || !names.every((name) => CHANNEL.test(name))) throw new Error('invalid channel name');
    this.connectionString = connectionString;
    this.channels = names;
    this.onNotification = onNotification;
    this.onChange = onChange;
    this.reconnectMs = reconnectMs;
    this.client = null;
    this.up = null;          // as last told: null before the first attempt
    this.timer = null;
    this.stopped = true;
  }

  get listening() {
    return this.up === true;
  }

  // The server process of the connection (while listening).
  get backendPid() {
    return this.listening ? this.client.processID : null;
  }

  // Resolves once the first attempt has listened or failed.
  async start() {
    this.stopped = false;
    await this.connect();
  }

  async stop() {
    this.stopped = true;
    clearTimeout(this.timer);
    const { client } = this;
    this.client = null;
    this.up = null;
    await client?.end().catch(() => {});
  }

  async connect() {
    if (this.stopped) return;
    const client = new Client({ connectionString: this.connectionString });
    this.client = client;
    const lost = (error) => this.lost(client, error);
    client.on('error', lost);
    client.on('end', () => lost(new Error('the connection ended')));
    client.on('notification', (message) => {
      if (this.client === client) this.onNotification(message);
    });
    try {
      await client.connect();
      for (const channel of this.channels) await client.query(`LISTEN ${channel}`);
    } catch (error) {
      lost(error);
      return;
    }
    if (this.client !== client) return;
    this.tell(true);
  }

  lost(client, error) {
    if (this.client !== client) return;
    this.client = null;
    client.end().catch(() => {});
    if (this.stopped) return;
    this.tell(false, error?.message || String(error));
    this.timer = setTimeout(() => this.connect(), this.reconnectMs);
    this.timer.unref?.();
  }

  tell(up, reason) {
    if (this.up === up) return;
    this.up = up;
    this.onChange(up, reason);
  }
}

module.exports = { PgListener };

'use strict';
// The mail transport and the real card processor's glue, each against a
// small stand-in server on 127.0.0.1 (no running backend needed).
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const { Mailer, listOutbox } = require('../lib/mailer');
const { StripeCardProcessor } = require('../lib/cards/stripeProcessor');
const { LocalCardProcessor } = require('../lib/cards/localProcessor');

// Just enough SMTP to take one message at a time.
function smtpServer(received) {
  return net.createServer((socket) => {
    let data = null;
    socket.write('220 test ESMTP\r\n');
    let buffer = '';
    socket.on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\r\n')) >= 0) {
        const line = buffer.slice(0, end);
        buffer = buffer.slice(end + 2);
        if (data !== null) {
          if (line === '.') {
            received.push(data.join('\n'));
            data = null;
            socket.write('250 queued\r\n');
          } else data.push(line);
        } else if (/^(EHLO|HELO)/i.test(line)) socket.write('250 test\r\n');
        else if (/^DATA/i.test(line)) { data = []; socket.write('354 go on\r\n'); }
        else if (/^QUIT/i.test(line)) { socket.end('221 bye\r\n'); }
        else socket.write('250 ok\r\n');
      }
    });
  });
}

describe('mailer', () => {
  it('writes a text file and its JSON twin per message in outbox mode', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'outbox-'));
    try {
      const mailer = new Mailer({ outboxDir: dir, from: 'no-reply@example.test' });
      assert.equal(mailer.mode, 'outbox');
      const record = await mailer.send({ to: 'a@example.test', subject: 'Hi\r\nBcc: evil@example.test', text: 'Body', kind: 'order' });
      const text = fs.readFileSync(path.join(dir, `${record.id}.txt`), 'utf8');
      assert.match(text, /^From: Orvik Security <no-reply@example\.test>$/m);
      assert.match(text, /^Subject: Hi Bcc: evil@example\.test$/m, 'no header injection');
      assert.doesNotMatch(text, /^Bcc:/m);
      assert.match(text, /\n\nBody\n$/);
      assert.deepEqual(listOutbox(dir).map((m) => [m.kind, m.to, m.text]), [['order', 'a@example.test', 'Body']]);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  it('sends through SMTP when a host is set', async () => {
    const received = [];
    const server = smtpServer(received);
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    try {
      const mailer = new Mailer({ from: 'no-reply@example.test', smtp: { host: '127.0.0.1', port: server.address().port, secure: 'false' } });
      assert.equal(mailer.mode, 'smtp');
      await mailer.send({ to: 'b@example.test', subject: 'Over SMTP', text: 'Hello', kind: 'support', replyTo: 'c@example.test' });
      assert.equal(received.length, 1);
      assert.match(received[0], /^Subject: Over SMTP$/m);
      assert.match(received[0], /^Reply-To: c@example\.test$/m);
      assert.match(received[0], /^X-Mail-Kind: support$/m);
    } finally {
      server.close();
    }
  });
});

describe('card processors', () => {
  let server;
  let calls;
  const customers = {};
  before(async () => {
    calls = [];
    // The few endpoints the glue uses, answering as the processor does.
    server = http.createServer((req, res) => {
      let body = '';
      req.on('data', (c) => { body += c; });
      req.on('end', () => {
        const form = new URLSearchParams(body);
        calls.push({ method: req.method, url: req.url, form: Object.fromEntries(form) });
        const send = (obj) => { res.setHeader('Content-Type', 'application/json'); res.end(JSON.stringify(obj)); };
        let m;
        if (req.method === 'POST' && req.url === '/v1/customers') {
          const id = `cus_fake${Object.keys(customers).length}`;
          customers[id] = { id, object: 'customer', default_source: null, sources: { object: 'list', data: [] } };
          return send(customers[id]);
        }
        if (req.method === 'POST' && req.url === '/v1/tokens') {
          return send({ id: 'tok_fake', card: { last4: form.get('card[number]').slice(-4) } });
        }
        if (req.method === 'POST' && (m = req.url.match(/^\/v1\/customers\/(\w+)\/sources$/))) {
          const card = { id: `card_fake${customers[m[1]].sources.data.length}`, object: 'card', last4: '4242', exp_month: 10, exp_year: 2031 };
          customers[m[1]].sources.data.push(card);
          return send(card);
        }
        if (req.method === 'POST' && (m = req.url.match(/^\/v1\/customers\/(\w+)$/))) {
          customers[m[1]].default_source = form.get('default_source');
          return send(customers[m[1]]);
        }
        if (req.method === 'GET' && (m = req.url.match(/^\/v1\/customers\/(\w+)/))) return send(customers[m[1]]);
        res.statusCode = 404;
        return send({ error: { type: 'invalid_request_error', message: 'no such route' } });
      });
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  });
  after(() => server.close());

  it('the processor\'s API: customer, token, card made default and first', async () => {
    const processor = new StripeCardProcessor({
      secretKey: 'sk_test_local',
      apiOptions: { host: '127.0.0.1', port: server.address().port, protocol: 'http', maxNetworkRetries: 0 },
    });
    const card = { name: 'A B', number: '4242424242424242', expMonth: 10, expYear: 2031, cvc: '123', zip: '90012' };
    const first = await processor.saveCard({ customerId: null, email: 'a@example.test', metadata: { userId: 'u1' }, ...card });
    const second = await processor.saveCard({ customerId: first.id, ...card });
    assert.equal(second.id, first.id);
    assert.equal(second.default_source, 'card_fake1');
    assert.deepEqual(second.sources.data.map((c) => c.id), ['card_fake1', 'card_fake0']);
    assert.equal(calls.filter((c) => c.url === '/v1/customers').length, 1, 'one customer');
    assert.ok(calls.some((c) => c.method === 'GET' && c.url.includes('expand')), 'sources expanded');
  });

  it('the local stand-in refuses an unknown customer', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cards-'));
    try {
      const processor = new LocalCardProcessor({ file: path.join(dir, 'cards.json') });
      await assert.rejects(processor.saveCard({
        customerId: 'cus_nobody', number: '4242424242424242', expMonth: 1, expYear: new Date().getUTCFullYear() + 5, cvc: '123',
      }), { code: 'resource_missing' });
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

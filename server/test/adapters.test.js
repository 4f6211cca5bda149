'use strict';
// The mail transport against a small stand-in server on 127.0.0.1, and the
// card processor's client out of reach (no running backend needed); the
// client against the backend's own stand-in is card-processor.test.js.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const net = require('net');
const { Mailer } = require('../lib/mailer');
const { mailText } = require('../lib/mailStore');
const { StripeCardProcessor } = require('../lib/cards/stripeProcessor');
const { CardError } = require('../lib/cards/cardRules');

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
  it('hands each message to the outbox, its headers kept to one line each', async () => {
    const stored = [];
    const mailer = new Mailer({ store: { add: async (record) => { stored.push(record); } }, from: 'no-reply@example.test' });
    assert.equal(mailer.mode, 'outbox');
    const record = await mailer.send({ to: 'a@example.test', subject: 'Hi\r\nBcc: evil@example.test', text: 'Body', kind: 'or/der' });
    assert.deepEqual(stored, [record]);
    assert.deepEqual([record.kind, record.to, record.text], ['order', 'a@example.test', 'Body']);
    const text = mailText(record);
    assert.match(text, /^From: Orvik Security <no-reply@example\.test>$/m);
    assert.match(text, /^Subject: Hi Bcc: evil@example\.test$/m, 'no header injection');
    assert.doesNotMatch(text, /^Bcc:/m);
    assert.match(text, /^X-Mail-Kind: order$/m);
    assert.match(text, /\n\nBody\n$/);
    await assert.rejects(mailer.send({ subject: 'nobody' }), /recipient/);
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

describe('card processor client', () => {
  it('a processor out of reach is a failure of the service, not a card refused', async () => {
    const closed = net.createServer();
    await new Promise((resolve) => closed.listen(0, '127.0.0.1', resolve));
    const { port } = closed.address();
    await new Promise((resolve) => closed.close(resolve));
    const processor = new StripeCardProcessor({
      secretKey: 'sk_test_local', publishableKey: 'pk_test_local', apiUrl: `http://127.0.0.1:${port}`, apiOptions: { maxNetworkRetries: 0 },
    });
    await assert.rejects(processor.saveCard({ customerId: null, name: 'A B', token: 'tok_x' }),
      (error) => !(error instanceof CardError) && error.type === 'StripeConnectionError');
  });
});

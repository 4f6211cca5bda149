'use strict';
// Local stand-in for the card processor. It issues customer ids ("cus_...")
// and card ids ("card_...") and keeps, of a card, only its brand, last four
// digits, expiry, holder's name and postal code; the number and the
// security code are checked and then dropped. State lives in one JSON file,
// which every server process changes: a change reads and writes it under a
// named lock of `locks` (lib/locks.js), so that no process's card is lost
// to another's write, and each write goes through a temporary file of its
// own.
const crypto = require('crypto');
const fs = require('fs');
const { CardError, checkCard } = require('./cardRules');

// Numbers that the processor declines, as a real one's test numbers do.
const DECLINED_NUMBERS = new Set(['4000000000000002']);

function newId(prefix) {
  return prefix + crypto.randomBytes(12).toString('base64url').replace(/[-_]/g, 'x').slice(0, 14);
}

class LocalCardProcessor {
  constructor({ file, locks = null }) {
    this.file = file;
    this.locks = locks;
  }

  load() {
    if (!fs.existsSync(this.file)) return { customers: {} };
    return JSON.parse(fs.readFileSync(this.file, 'utf8'));
  }

  store(state) {
    const temporary = `${this.file}.${process.pid}.${crypto.randomBytes(6).toString('hex')}.tmp`;
    fs.writeFileSync(temporary, JSON.stringify(state, null, 2) + '\n', { mode: 0o600 });
    fs.renameSync(temporary, this.file);
  }

  // Runs `change` (load, change, store) alone among all server processes.
  changing(change) {
    return this.locks ? this.locks.withLock('card-processor-store', async () => change()) : change();
  }

  // The customer record as the processor answers it: default card first.
  static view(customer) {
    const cards = [...customer.cards].sort((a, b) =>
      (b.id === customer.default_source) - (a.id === customer.default_source));
    return {
      id: customer.id,
      object: 'customer',
      created: customer.created,
      email: customer.email,
      name: customer.name,
      metadata: customer.metadata,
      default_source: customer.default_source,
      sources: {
        object: 'list',
        data: cards.map((card) => ({ ...card, object: 'card', customer: customer.id })),
        has_more: false,
        total_count: cards.length,
      },
    };
  }

  retrieveCustomer(customerId) {
    const customer = this.load().customers[customerId];
    return customer ? LocalCardProcessor.view(customer) : null;
  }

  // Adds a card to the customer (made when customerId is empty) and makes it
  // the default; answers the customer record.
  async saveCard({ customerId, email, name, number, expMonth, expYear, cvc, zip, metadata }) {
    const card = checkCard({ number, expMonth, expYear, cvc });
    if (DECLINED_NUMBERS.has(card.digits)) {
      throw new CardError('card_declined', 'Your card was declined.');
    }
    return this.changing(() => this.addCard(card, { customerId, email, name, zip, metadata }));
  }

  addCard(card, { customerId, email, name, zip, metadata }) {
    const state = this.load();
    let customer = customerId ? state.customers[customerId] : null;
    if (customerId && !customer) {
      throw new CardError('resource_missing', `No such customer: '${customerId}'`);
    }
    if (!customer) {
      customer = {
        id: newId('cus_'),
        created: Math.floor(Date.now() / 1000),
        email: email || null,
        name: name || null,
        metadata: metadata || {},
        default_source: null,
        cards: [],
      };
      state.customers[customer.id] = customer;
    }
    const kept = {
      id: newId('card_'),
      brand: card.brand,
      last4: card.digits.slice(-4),
      exp_month: card.month,
      exp_year: card.year,
      name: name || null,
      address_zip: zip || null,
    };
    customer.cards.push(kept);
    customer.default_source = kept.id;
    this.store(state);
    return LocalCardProcessor.view(customer);
  }
}

module.exports = { LocalCardProcessor, DECLINED_NUMBERS };

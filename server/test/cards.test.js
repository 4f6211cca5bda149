'use strict';
// "updatecreditcard" and the local card-processor stand-in.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const h = require('../testing/helpers');
const paths = require('../lib/paths');
const { checkCard } = require('../lib/cards/cardRules');

after(h.cleanup);

const YEAR = new Date().getUTCFullYear();

function cardParams(client, overrides = {}) {
  return {
    client: client.id, customer: 'none', cardnum: '4242 4242 4242 4242', cardmonth: 11, cardyear: YEAR + 2,
    cardcvc: '314', name: 'Test Client', cardzip: '90012', ...overrides,
  };
}

describe('updatecreditcard', () => {
  let client;
  let first;
  before(async () => {
    client = await h.makeClient('card', { card: false });
  });

  it('answers the processor\'s customer record and stores the card\'s shown fields', async () => {
    first = await client.call('updatecreditcard', cardParams(client));
    assert.match(first.id, /^cus_/);
    assert.match(first.default_source, /^card_/);
    const [card] = first.sources.data;
    assert.deepEqual([card.id, card.last4, card.exp_month, card.exp_year], [first.default_source, '4242', 11, YEAR + 2]);
    const me = await h.getMaster('_User', client.id);
    assert.deepEqual(
      [me.stripecustomer, me.stripecard, me.stripename, me.last4, me.cardmonth, me.cardyear, me.cardzip],
      [first.id, first.default_source, 'Test Client', '4242', 11, YEAR + 2, '90012'],
    );
  });

  it('keeps no card number or security code anywhere', async () => {
    const kept = fs.readFileSync(paths.cardsFile, 'utf8');
    const me = JSON.stringify(await h.getMaster('_User', client.id));
    for (const secret of ['4242424242424242', '4242 4242 4242 4242', '"314"']) {
      assert.ok(!kept.includes(secret), `processor file holds ${secret}`);
      assert.ok(!me.includes(secret), `user record holds ${secret}`);
    }
    const stored = JSON.parse(kept).customers[first.id];
    assert.deepEqual(Object.keys(stored.cards[0]).sort(), ['address_zip', 'brand', 'exp_month', 'exp_year', 'id', 'last4', 'name']);
  });

  it('adds a later card to the same customer as its default', async () => {
    const second = await client.call('updatecreditcard', cardParams(client, {
      customer: first.id, cardnum: '5555555555554444', cardmonth: '03', cardyear: YEAR + 4,
    }));
    assert.equal(second.id, first.id);
    assert.notEqual(second.default_source, first.default_source);
    assert.deepEqual([second.sources.data[0].last4, second.sources.data[0].exp_month], ['4444', 3]);
    assert.equal(second.sources.data.length, 2);
    assert.equal((await h.getMaster('_User', client.id)).stripecard, second.default_source);
  });

  it('acts for the signed-in Client and its own customer only', async () => {
    const other = await h.makeClient('card-other', { card: false });
    const guard = await h.makeGuard({ approved: false });
    const cases = [
      ['another client\'s id', other.callRaw('updatecreditcard', cardParams(client))],
      ['another customer', other.callRaw('updatecreditcard', cardParams(other, { customer: first.id }))],
      ['a stale "none"', client.callRaw('updatecreditcard', cardParams(client, { customer: 'none' }))],
      ['a guard', guard.callRaw('updatecreditcard', cardParams(guard))],
      ['nobody', h.api.callRaw('updatecreditcard', cardParams(client))],
    ];
    for (const [label, call] of cases) assert.notEqual((await call).status, 200, label);
    assert.equal((await h.getMaster('_User', other.id)).stripecustomer, 'none');
  });

  it('keeps every card of Clients adding theirs at once on both server processes', async () => {
    const clients = await Promise.all([...Array(8)].map(() => h.makeClient('card-race', { card: false })));
    const answers = await Promise.all(clients.map((c, i) => c.callOn(i, 'updatecreditcard', cardParams(c))));
    const store = JSON.parse(fs.readFileSync(paths.cardsFile, 'utf8'));
    for (const [i, answer] of answers.entries()) {
      assert.equal(answer.status, 200, JSON.stringify(answer.body));
      const me = await h.getMaster('_User', clients[i].id);
      assert.deepEqual(store.customers[me.stripecustomer]?.cards.map((card) => card.id), [me.stripecard]);
    }
  });

  it('refuses cards the processor would not keep', async () => {
    const fresh = await h.makeClient('card-fresh', { card: false });
    const cases = [
      ['Luhn check', { cardnum: '4242424242424241' }],
      ['too short', { cardnum: '4242' }],
      ['letters', { cardnum: '4242abcd42424242' }],
      ['month 13', { cardmonth: 13 }],
      ['month 0', { cardmonth: 0 }],
      ['expired', { cardmonth: 1, cardyear: YEAR - 1 }],
      ['cvc length', { cardcvc: '12' }],
      ['amex cvc', { cardnum: '378282246310005', cardcvc: '123' }],
      ['declined', { cardnum: '4000000000000002' }],
      ['no name', { name: '' }],
    ];
    for (const [label, overrides] of cases) {
      assert.notEqual((await fresh.callRaw('updatecreditcard', cardParams(fresh, overrides))).status, 200, label);
    }
    assert.equal((await h.getMaster('_User', fresh.id)).stripecard, 'none');
  });
});

describe('card rules', () => {
  it('accepts the usual test numbers with their brands', () => {
    const cases = [
      ['4242424242424242', '123', 'Visa'],
      ['5555555555554444', '123', 'MasterCard'],
      ['2223003122003222', '123', 'MasterCard'],
      ['378282246310005', '1234', 'American Express'],
      ['6011111111111117', '123', 'Discover'],
    ];
    for (const [number, cvc, brand] of cases) {
      assert.equal(checkCard({ number, expMonth: 12, expYear: YEAR + 1, cvc }).brand, brand, number);
    }
  });

  it('takes this month as not yet expired, to its last moment, and the month before as expired', () => {
    const card = (expMonth, expYear) => ({ number: '4242424242424242', expMonth, expYear, cvc: '123' });
    for (const [at, month, year, before, beforeYear] of [
      ['2027-01-05T20:30:00Z', 1, 2027, 12, 2026],
      ['2027-02-28T23:59:59.999Z', 2, 2027, 1, 2027],
      ['2027-12-31T23:59:59.999Z', 12, 2027, 11, 2027],
      ['2028-01-01T00:00:00Z', 1, 2028, 12, 2027],
    ]) {
      const now = new Date(at);
      assert.doesNotThrow(() => checkCard(card(month, year), now), at);
      assert.throws(() => checkCard(card(before, beforeYear), now), { code: 'expired_card' }, at);
    }
  });
});

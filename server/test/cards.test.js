'use strict';
// "updatecreditcard" with the token the device got, on the card processor's stand-in.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('../testing/helpers');
const { checkCard } = require('../lib/cards/cardRules');
const { processorClient, tokeniseAsDevice, storedObjects, endProcessorTesting, YEAR } = require('../testing/processor');

after(h.cleanup);
after(endProcessorTesting);

// The parameters of "updatecreditcard" as the app sends them: the card
// (number, code, expiry in the processor's names) tokenised first, as the
// device does.
async function cardParams(client, { card = {}, ...overrides } = {}) {
  const { status, body } = await tokeniseAsDevice({ number: '4242 4242 4242 4242', exp_month: 11, exp_year: YEAR + 2, cvc: '314', ...card });
  assert.equal(status, 200, JSON.stringify(body));
  return { client: client.id, customer: 'none', cardtoken: body.id, name: 'Test Client', cardzip: '90012', ...overrides };
}

describe('updatecreditcard', () => {
  let client;
  let first;
  before(async () => {
    client = await h.makeClient('card', { card: false });
  });

  it('answers the processor\'s customer record and stores the card\'s shown fields', async () => {
    first = await client.call('updatecreditcard', await cardParams(client));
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

  it('answers the customer record with the same fields as ever', async () => {
    assert.deepEqual(Object.keys(first).sort(), ['created', 'default_source', 'email', 'id', 'metadata', 'name', 'object', 'sources']);
    assert.deepEqual(Object.keys(first.sources).sort(), ['data', 'has_more', 'object', 'total_count']);
    assert.deepEqual(Object.keys(first.sources.data[0]).sort(),
      ['address_zip', 'brand', 'customer', 'exp_month', 'exp_year', 'id', 'last4', 'name', 'object']);
  });

  it('keeps no card number or security code anywhere', async () => {
    const me = JSON.stringify(await h.getMaster('_User', client.id));
    for (const secret of ['4242424242424242', '4242 4242 4242 4242', '"314"']) {
      assert.ok(!me.includes(secret), `user record holds ${secret}`);
    }
    assert.deepEqual(await storedObjects("data::text LIKE '%4242424242424242%' OR data::text ~ '\"(number|cvc)\"'"), [],
      'the processor keeps no number or code');
    const [stored] = await storedObjects('id = $1', [first.id]);
    assert.deepEqual(Object.keys(JSON.parse(stored.data)._cards[0]).filter((key) => !key.startsWith('_')).sort(),
      ['address_zip', 'brand', 'country', 'customer', 'cvc_check', 'exp_month', 'exp_year', 'funding', 'id', 'last4', 'name', 'object']);
  });

  it('adds a later card to the same customer as its default', async () => {
    const second = await client.call('updatecreditcard', await cardParams(client, {
      customer: first.id, card: { number: '5555555555554444', exp_month: '03', exp_year: YEAR + 4 },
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
      ['another client\'s id', other, await cardParams(client)],
      ['another customer', other, await cardParams(other, { customer: first.id })],
      ['a stale "none"', client, await cardParams(client, { customer: 'none' })],
      ['a guard', guard, await cardParams(guard)],
      ['nobody', null, await cardParams(client)],
    ];
    for (const [label, who, p] of cases) {
      const answer = who ? await who.callRaw('updatecreditcard', p) : await h.api.callRaw('updatecreditcard', p);
      assert.notEqual(answer.status, 200, label);
    }
    assert.equal((await h.getMaster('_User', other.id)).stripecustomer, 'none');
  });

  it('keeps every card of Clients adding theirs at once on both server processes', async () => {
    const clients = await Promise.all([...Array(8)].map(() => h.makeClient('card-race', { card: false })));
    const params = await Promise.all(clients.map((c) => cardParams(c)));
    const answers = await Promise.all(clients.map((c, i) => c.callOn(i, 'updatecreditcard', params[i])));
    for (const [i, answer] of answers.entries()) {
      assert.equal(answer.status, 200, JSON.stringify(answer.body));
      const me = await h.getMaster('_User', clients[i].id);
      const kept = await processorClient().customers.retrieve(me.stripecustomer, { expand: ['sources'] });
      assert.deepEqual(kept.sources.data.map((card) => card.id), [me.stripecard]);
    }
  });

  it('refuses a card number or security code sent to it, with a word on what to send', async () => {
    const fresh = await h.makeClient('card-raw', { card: false });
    const base = { client: fresh.id, customer: 'none', name: 'Test Client', cardzip: '90012', cardmonth: 11, cardyear: YEAR + 2 };
    for (const [label, p] of [
      ['the typed card', { ...base, cardnum: '4242424242424242', cardcvc: '314' }],
      ['a token with the code beside it', { ...(await cardParams(fresh)), cardcvc: '314' }],
      ['the number alone', { ...base, cardnum: '4242424242424242' }],
    ]) {
      const answer = await fresh.callRaw('updatecreditcard', p);
      assert.equal(answer.status, 400, label);
      assert.equal(answer.body.error, 'Card numbers and security codes are not taken here: '
        + 'send the card to the card processor and pass its token as "cardtoken".', label);
    }
    assert.equal((await fresh.callRaw('updatecreditcard', { ...base, name: 'x' })).status, 400, 'no token');
    assert.equal((await h.getMaster('_User', fresh.id)).stripecard, 'none');
  });

  it('refuses at tokenisation the cards the processor would not keep, with its reason', async () => {
    const cases = [
      ['Luhn check', { number: '4242424242424241' }, 'Your card number is incorrect.'],
      ['too short', { number: '4242' }, 'Your card number is incorrect.'],
      ['letters', { number: '4242abcd42424242' }, 'Your card number is incorrect.'],
      ['month 13', { exp_month: 13 }, "Your card's expiration month is invalid."],
      ['month 0', { exp_month: 0 }, "Your card's expiration month is invalid."],
      ['expired', { exp_month: 1, exp_year: YEAR - 1 }, 'Your card has expired.'],
      ['cvc length', { cvc: '12' }, "Your card's security code is invalid."],
      ['amex cvc', { number: '378282246310005', cvc: '123' }, "Your card's security code is invalid."],
    ];
    for (const [label, card, reason] of cases) {
      const { status, body } = await tokeniseAsDevice({ number: '4242424242424242', ...card });
      assert.equal(status, 402, label);
      assert.equal(body.error.message, reason, label);
    }
  });
});

describe('updatecreditcard with a token the device got', () => {
  let client;
  before(async () => {
    client = await h.makeClient('card-token', { card: false });
  });

  function tokenParams(cardtoken, overrides = {}) {
    return { client: client.id, customer: 'none', cardtoken, name: 'Test Client', cardzip: '90012', ...overrides };
  }

  it('adds the token\'s card as it adds a typed one', async () => {
    const { body: token } = await tokeniseAsDevice({ number: '5555555555554444', exp_month: 4, exp_year: YEAR + 3 });
    const record = await client.call('updatecreditcard', tokenParams(token.id));
    assert.equal(record.default_source, token.card.id);
    assert.deepEqual([record.sources.data[0].last4, record.sources.data[0].exp_month], ['4444', 4]);
    const me = await h.getMaster('_User', client.id);
    assert.deepEqual([me.stripecustomer, me.stripecard, me.last4, me.cardmonth, me.cardyear, me.cardzip],
      [record.id, token.card.id, '4444', 4, YEAR + 3, '90012']);
    const { body: next } = await tokeniseAsDevice({ number: '4242424242424242', address_zip: '90210' });
    const later = await client.call('updatecreditcard', tokenParams(next.id, { customer: record.id, cardzip: undefined }));
    assert.deepEqual([later.id, later.sources.data.length], [record.id, 2]);
    assert.equal((await h.getMaster('_User', client.id)).cardzip, '90210', 'the token\'s postal code when none is given');
  });

  it('refuses an unknown or declining token and changes nothing', async () => {
    const me = await h.getMaster('_User', client.id);
    const shown = await h.getMaster('_User', client.id);
    const { body: declining } = await tokeniseAsDevice({ number: '4000000000000002' });
    for (const [label, token] of [['unknown', 'tok_nothing'], ['declined', declining.id]]) {
      const answer = await client.callRaw('updatecreditcard', tokenParams(token, { customer: me.stripecustomer }));
      assert.equal(answer.status, 400, label);
      assert.equal(answer.body.code, 141, label);
    }
    const declined = await client.callRaw('updatecreditcard', tokenParams(declining.id, { customer: me.stripecustomer }));
    assert.equal(declined.body.error, 'Your card was declined.');
    assert.equal((await h.getMaster('_User', client.id)).stripecard, shown.stripecard);
  });

  it('adds a card sent again (its answer lost) once, and a spent token for another customer not at all', async () => {
    const me = await h.getMaster('_User', client.id);
    const before = (await processorClient().customers.retrieve(me.stripecustomer, { expand: ['sources'] })).sources.data.length;
    const { body: token } = await tokeniseAsDevice({ number: '4242424242424242' });
    const params = tokenParams(token.id, { customer: me.stripecustomer });
    const first = await client.call('updatecreditcard', params);
    const again = await client.call('updatecreditcard', params);
    assert.equal(again.default_source, first.default_source);
    const kept = await processorClient().customers.retrieve(me.stripecustomer, { expand: ['sources'] });
    assert.equal(kept.sources.data.length, before + 1, 'one card added');

    const other = await h.makeClient('card-token-other', { card: false });
    const reused = await other.callRaw('updatecreditcard', { ...params, client: other.id, customer: 'none' });
    assert.equal(reused.status, 400);
    assert.equal((await h.getMaster('_User', other.id)).stripecard, 'none');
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

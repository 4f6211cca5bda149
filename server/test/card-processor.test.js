'use strict';
// The card-processor stand-in, through the processor's own client library:
// tokens, customers, manual-capture payment intents, refunds, transfers,
// idempotency keys, the test numbers' declines and which key each call takes.
const { describe, it, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('crypto');
const Stripe = require('stripe');
const h = require('../testing/helpers');
const {
  processorClient, processClients, tokeniseAsDevice, storedObjects, endProcessorTesting, YEAR,
} = require('../testing/processor');

after(endProcessorTesting);

const stripe = processorClient();
const { StripeCardError, StripeInvalidRequestError, StripeIdempotencyError, StripeAuthenticationError } = Stripe.errors;

async function tokenOf(number = '4242424242424242', card = {}) {
  const { status, body } = await tokeniseAsDevice({ number, ...card });
  assert.equal(status, 200, JSON.stringify(body));
  return body;
}

async function customerWithCard(number) {
  return stripe.customers.create({ email: h.uniqueEmail('processor'), source: (await tokenOf(number)).id });
}

function authorise(customer, amount, extra = {}) {
  return stripe.paymentIntents.create({
    amount, currency: 'usd', customer: customer.id, capture_method: 'manual', confirm: true, ...extra,
  });
}

describe('card processor stand-in', () => {
  it('tokenises a card for the device and keeps only what may be shown of it', async () => {
    const token = await tokenOf('4242 4242 4242 4242', { cvc: '987' });
    assert.match(token.id, /^tok_/);
    assert.deepEqual([token.card.brand, token.card.last4, token.card.exp_year, token.used], ['Visa', '4242', YEAR + 2, false]);
    const [stored] = await storedObjects('id = $1', [token.id]);
    assert.ok(!stored.data.includes('4242424242424242') && !stored.data.includes('987'), stored.data);
    const refused = await tokeniseAsDevice({ number: '4242424242424241' });
    assert.deepEqual([refused.status, refused.body.error.type, refused.body.error.code], [402, 'card_error', 'incorrect_number']);
  });

  it('keeps customers: made with a card, a further card, the default replaced, deleted', async () => {
    const customer = await customerWithCard();
    const first = customer.default_source;
    assert.match(first, /^card_/);
    const added = await stripe.customers.createSource(customer.id, { source: (await tokenOf('5555555555554444')).id });
    let kept = await stripe.customers.retrieve(customer.id, { expand: ['sources'] });
    assert.deepEqual([kept.default_source, kept.sources.data.map((c) => c.id)], [first, [first, added.id]]);
    kept = await stripe.customers.update(customer.id, { source: (await tokenOf('378282246310005', { cvc: '1234' })).id, name: 'New Name' });
    kept = await stripe.customers.retrieve(customer.id, { expand: ['sources'] });
    assert.deepEqual(kept.sources.data.map((c) => c.brand), ['MasterCard', 'American Express'], 'the old default goes');
    assert.equal(kept.name, 'New Name');
    assert.equal(kept.default_source, kept.sources.data[1].id);
    assert.equal((await stripe.customers.del(customer.id)).deleted, true);
    assert.equal((await stripe.customers.retrieve(customer.id)).deleted, true);
    await assert.rejects(stripe.customers.update(customer.id, { name: 'x' }), StripeInvalidRequestError);
    await assert.rejects(stripe.customers.retrieve('cus_nobody'), (e) => e instanceof StripeInvalidRequestError && e.code === 'resource_missing');
  });

  it('spends a token once', async () => {
    const token = await tokenOf();
    await customerWithCard().then((c) => stripe.customers.createSource(c.id, { source: token.id }));
    await assert.rejects(stripe.customers.create({ source: token.id }), StripeInvalidRequestError);
  });

  it('declines the test numbers where the processor does', async () => {
    const cases = [
      ['4000000000000002', 'card_declined', 'generic_decline'],
      ['4000000000009995', 'card_declined', 'insufficient_funds'],
      ['4000000000000069', 'expired_card', 'expired_card'],
      ['4000000000000127', 'incorrect_cvc', 'incorrect_cvc'],
    ];
    for (const [number, code, declineCode] of cases) {
      await assert.rejects(customerWithCard(number),
        (e) => e instanceof StripeCardError && e.code === code && e.decline_code === declineCode, number);
    }
    // This one is kept, and declines when it is charged.
    const customer = await customerWithCard('4000000000000341');
    await assert.rejects(authorise(customer, 5000), (e) => e instanceof StripeCardError && e.decline_code === 'generic_decline');
    const [intent] = (await storedObjects("type = 'payment_intent' AND data->>'customer' = $1", [customer.id]));
    assert.equal(JSON.parse(intent.data).status, 'requires_payment_method');
  });

  it('authorises with manual capture, captures less and releases the rest, refunds no more than was taken', async () => {
    const customer = await customerWithCard();
    const intent = await authorise(customer, 31500);
    assert.deepEqual([intent.status, intent.amount_capturable, intent.payment_method], ['requires_capture', 31500, customer.default_source]);
    await assert.rejects(stripe.paymentIntents.capture(intent.id, { amount_to_capture: 31501 }), StripeInvalidRequestError);
    const captured = await stripe.paymentIntents.capture(intent.id, { amount_to_capture: 21000 });
    assert.deepEqual([captured.status, captured.amount_received, captured.amount_capturable], ['succeeded', 21000, 0]);
    const charge = await stripe.charges.retrieve(captured.latest_charge);
    assert.deepEqual([charge.amount_captured, charge.amount_refunded, charge.captured], [21000, 10500, true]);
    await assert.rejects(stripe.paymentIntents.capture(intent.id), StripeInvalidRequestError, 'captured once');

    await assert.rejects(stripe.refunds.create({ payment_intent: intent.id, amount: 21001 }),
      (e) => e instanceof StripeInvalidRequestError && e.code === 'amount_too_large'
        && /Refund amount \(\$210\.01\) is greater than unrefunded amount on charge \(\$210\.00\)$/.test(e.message));
    const part = await stripe.refunds.create({ payment_intent: intent.id, amount: 5000, reason: 'requested_by_customer' });
    assert.deepEqual([part.amount, part.charge, part.status], [5000, charge.id, 'succeeded']);
    const rest = await stripe.refunds.create({ charge: charge.id });
    assert.equal(rest.amount, 16000, 'the rest by default');
    await assert.rejects(stripe.refunds.create({ payment_intent: intent.id, amount: 50 }),
      (e) => e.code === 'charge_already_refunded');
  });

  it('cancels an authorisation, and nothing is captured or refunded after it', async () => {
    const customer = await customerWithCard();
    const intent = await authorise(customer, 10500);
    const canceled = await stripe.paymentIntents.cancel(intent.id, { cancellation_reason: 'requested_by_customer' });
    assert.deepEqual([canceled.status, canceled.amount_capturable], ['canceled', 0]);
    await assert.rejects(stripe.paymentIntents.capture(intent.id), StripeInvalidRequestError);
    await assert.rejects(stripe.refunds.create({ payment_intent: intent.id }), StripeInvalidRequestError);
    await assert.rejects(stripe.paymentIntents.cancel(intent.id), StripeInvalidRequestError);
    const uncaptured = await authorise(customer, 10500);
    await assert.rejects(stripe.refunds.create({ payment_intent: uncaptured.id }), (e) => e.code === 'charge_not_captured');
  });

  it('answers an idempotency key\'s first answer again, and refuses the key for another request', async () => {
    const customer = await customerWithCard();
    const idempotencyKey = `order-${crypto.randomUUID()}`;
    const first = await authorise(customer, 7000);
    const once = await stripe.paymentIntents.create({ amount: 7000, currency: 'usd', customer: customer.id, capture_method: 'manual', confirm: true }, { idempotencyKey });
    const again = await stripe.paymentIntents.create({ amount: 7000, currency: 'usd', customer: customer.id, capture_method: 'manual', confirm: true }, { idempotencyKey });
    assert.equal(again.id, once.id);
    assert.notEqual(once.id, first.id);
    assert.equal(again.lastResponse.headers['idempotent-replayed'], 'true');
    await assert.rejects(
      stripe.paymentIntents.create({ amount: 7001, currency: 'usd', customer: customer.id, capture_method: 'manual', confirm: true }, { idempotencyKey }),
      StripeIdempotencyError);
    const made = await storedObjects("type = 'payment_intent' AND data->>'customer' = $1", [customer.id]);
    assert.equal(made.length, 2, 'one intent for the key');
    // A decline is an answer too: the same key gets it again without a second try.
    const declining = await customerWithCard('4000000000000341');
    const declineKey = `order-${crypto.randomUUID()}`;
    const attempt = () => stripe.paymentIntents.create({ amount: 5000, currency: 'usd', customer: declining.id, confirm: true }, { idempotencyKey: declineKey });
    await assert.rejects(attempt(), StripeCardError);
    await assert.rejects(attempt(), (e) => e instanceof StripeCardError && e.headers['idempotent-replayed'] === 'true');
  });

  it('takes one key, and one capture, once across the server processes at once', async () => {
    const customer = await customerWithCard();
    const idempotencyKey = `race-${crypto.randomUUID()}`;
    const params = { amount: 9000, currency: 'usd', customer: customer.id, capture_method: 'manual', confirm: true };
    const intents = await Promise.all([...Array(6)].map((_, i) => processClients[i % processClients.length].paymentIntents.create(params, { idempotencyKey })));
    assert.equal(new Set(intents.map((each) => each.id)).size, 1);
    const captures = await Promise.allSettled([...Array(6)].map((_, i) =>
      processClients[i % processClients.length].paymentIntents.capture(intents[0].id, { amount_to_capture: 4000 })));
    assert.equal(captures.filter((c) => c.status === 'fulfilled').length, 1, JSON.stringify(captures.map((c) => c.reason?.message)));
    assert.equal((await stripe.charges.retrieve(intents[0].latest_charge)).amount_captured, 4000);
  });

  it('records transfers to connected accounts it knows, once their holder has set them up', async () => {
    const account = await stripe.accounts.create({ type: 'express', email: h.uniqueEmail('payee') });
    assert.deepEqual([account.details_submitted, account.payouts_enabled], [false, false]);
    await assert.rejects(stripe.transfers.create({ amount: 100, currency: 'usd', destination: account.id }),
      (e) => e instanceof StripeInvalidRequestError && e.code === 'insufficient_capabilities_for_transfer');
    const back = 'http://127.0.0.1/back';
    await assert.rejects(stripe.accountLinks.create({ account: account.id, type: 'account_onboarding', return_url: 'javascript:x', refresh_url: back }),
      (e) => e instanceof StripeInvalidRequestError && e.param === 'return_url');
    const link = await stripe.accountLinks.create({ account: account.id, type: 'account_onboarding', return_url: back, refresh_url: back });
    const page = await fetch(link.url);
    assert.equal(page.headers.get('content-type'), 'text/html; charset=utf-8');
    const set = await fetch(link.url, {
      method: 'POST', body: new URLSearchParams({ name: 'Pat <b>', routing_number: '110000000', account_number: '000123456789' }),
    });
    assert.equal(set.status, 200);
    const ready = await stripe.accounts.retrieve(account.id);
    assert.deepEqual([ready.payouts_enabled, ready.external_accounts.data[0].last4], [true, '6789']);
    const [stored] = await storedObjects('id = $1', [account.id]);
    assert.ok(!stored.data.includes('000123456789'), 'only the last four digits are kept');
    const transfer = await stripe.transfers.create({ amount: 8400, currency: 'usd', destination: account.id, transfer_group: 'event-1' });
    assert.deepEqual([transfer.amount, transfer.destination, transfer.reversed], [8400, account.id, false]);
    assert.equal((await stripe.transfers.retrieve(transfer.id)).transfer_group, 'event-1');
    await assert.rejects(stripe.transfers.create({ amount: 100, currency: 'usd', destination: 'acct_nobody' }),
      (e) => e instanceof StripeInvalidRequestError && e.param === 'destination');
  });

  it('takes the publishable key at tokenisation only, and never the secret key there', async () => {
    const bySecret = await tokeniseAsDevice({ number: '4242424242424242' }, { key: h.settings.STRIPE_SECRET_KEY });
    assert.equal(bySecret.status, 401);
    assert.ok(!JSON.stringify(bySecret.body).includes(h.settings.STRIPE_SECRET_KEY), 'the key is not echoed');
    assert.equal((await tokeniseAsDevice({ number: '4242424242424242' }, { key: 'pk_test_wrong' })).status, 401);
    assert.equal((await tokeniseAsDevice({ number: '4242424242424242' }, { key: '' })).status, 401);
    await assert.rejects(stripe.tokens.create({ card: { number: '4242424242424242', exp_month: 1, exp_year: YEAR + 1, cvc: '123' } }),
      StripeAuthenticationError);
    const publishable = processorClient({ key: h.settings.STRIPE_PUBLISHABLE_KEY });
    await assert.rejects(publishable.customers.create({ email: 'x@example.test' }), StripeAuthenticationError);
    await assert.rejects(processorClient({ key: 'sk_test_wrong' }).customers.create({}), StripeAuthenticationError);
  });

  it('is handed to the app in its configuration: the publishable key and the tokenisation address, no secret', async () => {
    const { status, body } = await h.api.raw('GET', '/config');
    assert.equal(status, 200);
    assert.equal(body.params.cardPublishableKey, h.settings.STRIPE_PUBLISHABLE_KEY);
    assert.equal(body.params.cardTokensUrl, `${h.settings.STRIPE_API_URL}/v1/tokens`);
    for (const secret of [h.settings.STRIPE_SECRET_KEY, h.settings.PARSE_MASTER_KEY]) {
      assert.ok(!JSON.stringify(body).includes(secret));
    }
  });
});

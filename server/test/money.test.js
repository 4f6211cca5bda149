'use strict';
// The Client's card at an order and after it: the hold at "createEvent"
// (once per attempt; a decline or a processor that is down refuses the
// order), the hold of a far event by the background round (a decline then
// gives 24 hours), the charge after the event for the agents who worked it,
// a failed charge tried again and reported, one charge however many
// settle at once, the cancellation rule, the administrator's refunds, and
// a deleted account's customer.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('../testing/helpers');
const {
  processorClient, storedObjects, setOutage, setProcessorClock, endProcessorTesting,
} = require('../testing/processor');
const { endedEvent, moveIntoPast, orderKey } = require('../testing/endedEvents');

after(h.cleanup);
after(() => setOutage(false));
after(() => setProcessorClock(0));
after(endProcessorTesting);

const DAY = 24 * h.HOUR;
// Declines when charged (a hold), not when added.
const DECLINES_WHEN_CHARGED = '4000000000000341';

const stripe = processorClient();
const money = (event) => h.getMaster('ClientEvent', event.objectId || event);
const intentOf = async (event) => stripe.paymentIntents.retrieve((await money(event)).paymentIntent);
const master = (name, params = {}) => h.api.call(name, params, h.master);

// The intents of a customer in the stand-in's store.
async function intentsOf(customer) {
  return (await storedObjects("type = 'payment_intent' AND data->>'customer' = $1", [customer])).map((row) => JSON.parse(row.data));
}

describe('the hold at the order', () => {
  let client;
  before(async () => {
    client = await h.makeClient('money-order');
  });

  it('holds agents × hours × rate on the card, once for an attempt however often it is sent', async () => {
    const key = orderKey();
    const params = h.eventParams(client, { numGuards: 3, eventLength: 5, guardType: 2, orderKey: key });
    const first = await client.call('createEvent', params);
    h.trackEvent(first.objectId);
    const again = await Promise.all([client.call('createEvent', params), client.callOn(1, 'createEvent', params)]);
    assert.deepEqual([again[0].objectId, again[1].body.result.objectId], [first.objectId, first.objectId]);

    const stored = await money(first);
    assert.deepEqual([stored.paymentState, stored.authorisedAmount], ['authorised', 3 * 5 * 55 * 100]);
    const intent = await intentOf(first);
    assert.deepEqual([intent.status, intent.capture_method, intent.amount, intent.customer],
      ['requires_capture', 'manual', 82500, (await h.getMaster('_User', client.id)).stripecustomer]);
    assert.equal((await intentsOf(intent.customer)).length, 1, 'one hold for the attempt');
    for (const field of ['paymentIntent', 'paymentState', 'authorisedAmount', 'orderKey']) {
      assert.equal(first[field], undefined, `${field} is the service's`);
    }
    const [listed] = (await client.call('getEvents', { ownerId: client.pointer })).filter((e) => e.objectId === first.objectId);
    assert.equal(listed.paymentIntent, undefined, 'nor listed');
    const read = await client.raw('GET', `/classes/ClientEvent/${first.objectId}`);
    assert.deepEqual([read.status, read.body.paymentIntent, read.body.paymentState], [200, undefined, undefined], 'nor read directly');
    for (const body of [{ paymentState: 'released' }, { authorisedAmount: 1 }, { chargedAmount: 0 }]) {
      assert.equal((await client.raw('PUT', `/classes/ClientEvent/${first.objectId}`, body)).status, 400, JSON.stringify(body));
    }
    assert.equal((await money(first)).paymentState, 'authorised', 'the Client cannot write it');
  });

  it('refuses the order with the processor\'s reason when the card is declined, and books nothing', async () => {
    const declining = await h.makeClient('money-declined', { card: { number: DECLINES_WHEN_CHARGED } });
    const key = orderKey();
    const answer = await declining.callRaw('createEvent', h.eventParams(declining, { orderKey: key }));
    assert.equal(answer.status, 400);
    assert.equal(answer.body.error, 'Your card was declined.');
    assert.deepEqual(await h.findMaster('ClientEvent', { client: declining.pointer }), []);

    // A card the processor no longer knows is the service's words, not the processor's.
    const stale = await h.makeClient('money-stale');
    await h.api.request('PUT', `/users/${stale.id}`, { ...h.master, body: { stripecard: 'card_gone' } });
    const refused = await stale.callRaw('createEvent', h.eventParams(stale, { orderKey: orderKey() }));
    assert.equal(refused.body.error, 'Your card on file could not be used. Please add it again under PAYMENT.');
    assert.deepEqual(await h.findMaster('ClientEvent', { client: stale.pointer }), []);
  });

  it('refuses the order while the processor is down, and takes it once it is back', async () => {
    const key = orderKey();
    await setOutage(true);
    try {
      const answer = await client.callRaw('createEvent', h.eventParams(client, { orderKey: key }));
      assert.equal(answer.status, 400);
      assert.equal(answer.body.error, 'Your card could not be checked just now, so the order was not placed. Please try again in a moment.');
      assert.deepEqual(await h.findMaster('ClientEvent', { client: client.pointer, orderKey: key }), [], 'never booked without its hold');
    } finally {
      await setOutage(false);
    }
    const event = await h.createEvent(client, { orderKey: key });
    assert.equal((await money(event)).paymentState, 'authorised');
  });
});

describe('the hold of an event more than 6 days ahead', () => {
  it('is made by the round 6 days before the start, once however many rounds run at once', async () => {
    const client = await h.makeClient('money-far');
    const start = h.startIn(8 * 24);
    const event = await h.createEvent(client, { start, orderKey: orderKey() });
    assert.deepEqual([(await money(event)).paymentState, (await money(event)).paymentIntent], ['awaiting', undefined]);
    await client.call('ordercreated', { confirm: event.objectId, email: client.email });
    const [order] = (await h.outboxFor(client.email, { kind: 'order', count: 1 })).filter((m) => m.text.includes(event.objectId));
    assert.ok(order.text.includes('The amount will be held on your card 6 days before the event'), order.text);

    await master('adminMoneyRound', { now: start - 7 * DAY });
    assert.equal((await money(event)).paymentState, 'awaiting', 'not yet');
    const now = start - 6 * DAY + 60000;
    await Promise.all([0, 1, 2, 3].map((n) => h.processApis[n % h.processApis.length].call('adminMoneyRound', { now }, h.master)));
    const stored = await money(event);
    assert.deepEqual([stored.paymentState, stored.authorisedAmount], ['authorised', 2 * 4 * 55 * 100]);
    assert.equal((await intentsOf((await h.getMaster('_User', client.id)).stripecustomer)).length, 1);
  });

  it('tells the Client of a decline, holds on a new card, or cancels after 24 hours', async () => {
    const client = await h.makeClient('money-far-declined', { card: { number: DECLINES_WHEN_CHARGED } });
    const device = await h.makeDevice(client);
    // Ordered a while ago for a start now 5 days away: its hold is due.
    const fields = { numGuards: 1, paymentState: 'awaiting', authorisedAmount: 0 };
    const first = await h.storeEvent(client, { start: h.startIn(5 * 24), ...fields });
    const second = await h.storeEvent(client, { start: h.startIn(5 * 24), ...fields });
    const guard = await h.makeGuard();
    await h.storeAcceptedOffers(second, [guard]);
    const guardDevice = await h.makeDevice(guard);

    const declinedAt = Date.now();
    await master('adminMoneyRound', { now: declinedAt });
    for (const id of [first, second]) {
      const stored = await money(id);
      assert.deepEqual([stored.paymentState, stored.paymentError, stored.status], ['declined', 'Your card was declined.', 'Pending']);
    }
    const [push] = await h.relayMessages(device, { count: 1 });
    assert.equal(push.data.custom, 'carddeclined');
    const mails = await h.outboxFor(client.email, { kind: 'carddeclined', count: 2 });
    assert.equal(mails.length, 2);
    assert.match(mails[0].text, /Your card was declined for this event: Your card was declined\./);
    assert.match(mails[0].text, /within 24 hours/);

    // Within the 24 hours the same card is not tried again, nor the Client told again.
    await master('adminMoneyRound', { now: declinedAt + DAY - 60000 });
    assert.equal((await money(first)).paymentState, 'declined');
    assert.equal((await h.outboxFor(client.email, { kind: 'carddeclined', count: 3, ms: 500 })).length, 2);

    // A working card: the first event is held at once (the second is cancelled below first).
    await h.api.request('PUT', `/classes/ClientEvent/${second}`, { ...h.master, body: { declinedAt: h.date(declinedAt - DAY - 1000) } });
    await master('adminMoneyRound', { now: declinedAt });
    const cancelled = await money(second);
    assert.deepEqual([cancelled.status, cancelled.paymentState], ['Cancelled', 'released']);
    assert.equal((await h.relayMessages(guardDevice, { count: 1 }))[0].data.custom, 'cancelledjob');
    assert.equal((await h.outboxFor(client.email, { kind: 'unpaidcancel' })).length, 1);

    const me = await h.getMaster('_User', client.id);
    await h.addCard(client, { number: '4242424242424242' }, { customer: me.stripecustomer });
    const held = await money(first);
    assert.deepEqual([held.paymentState, held.authorisedAmount], ['authorised', 1 * 3 * 55 * 100]);
  });
});

describe('the charge after the event', () => {
  let client;
  let guards;
  before(async () => {
    client = await h.makeClient('money-charge');
    guards = await Promise.all([h.makeGuard(), h.makeGuard(), h.makeGuard()]);
  });

  it('captures the hours of the agents who checked in and releases the rest; a withdrawn or absent agent is not charged', async () => {
    // The first came, the second never checked in, the third withdrew.
    const event = await endedEvent(client, { numGuards: 3, accepted: guards, checkedIn: guards.slice(0, 1) });
    const [withdrawn] = await h.findMaster('JobOffer', { event: h.pointer('ClientEvent', event.objectId), guard: guards[2].pointer });
    await h.api.request('PUT', `/classes/JobOffer/${withdrawn.objectId}`, { ...h.master, body: { answer: 'Cancelled' } });
    assert.deepEqual(await master('adminCompleteEvents', { ids: [event.objectId] }), [event.objectId]);
    const stored = await money(event);
    assert.deepEqual([stored.status, stored.paymentState, stored.chargedAmount], ['Completed', 'charged', 1 * 4 * 55 * 100]);
    const intent = await intentOf(event);
    assert.deepEqual([intent.status, intent.amount_received], ['succeeded', 22000]);
    const charge = await stripe.charges.retrieve(intent.latest_charge);
    assert.equal(charge.amount_refunded, 66000 - 22000, 'the other two agents\' hours released');
    const [receipt] = (await h.outboxFor(client.email, { kind: 'receipt', count: 1 })).filter((m) => m.text.includes(event.objectId));
    assert.equal(receipt.subject, 'Your Orvik Security receipt: charge of $220.00');
    assert.match(receipt.text, /Charged: \$220\.00\nFor: the hours of the agents who worked it/);
  });

  it('charges the accepted agents where no attendance was taken', async () => {
    const event = await endedEvent(client, { accepted: guards.slice(0, 2), checkedIn: [] });
    for (const record of await h.findMaster('Attendance', { event: h.pointer('ClientEvent', event.objectId) })) {
      await h.api.raw('DELETE', `/classes/Attendance/${record.objectId}`, h.master);
    }
    await master('adminCompleteEvents', { ids: [event.objectId] });
    assert.deepEqual([(await money(event)).paymentState, (await money(event)).chargedAmount], ['charged', 2 * 4 * 55 * 100]);
  });

  it('releases the whole hold when no agent worked the event', async () => {
    const event = await endedEvent(client);
    await master('adminCompleteEvents', { ids: [event.objectId] });
    assert.equal((await money(event)).paymentState, 'released');
    assert.equal((await intentOf(event)).status, 'canceled');
  });

  it('tries a failed charge again on the next round and tells the operator once', async () => {
    const event = await endedEvent(client, { accepted: guards.slice(0, 2), moved: false });
    await setOutage(true);
    try {
      await moveIntoPast(event);
      await master('adminCompleteEvents', { ids: [event.objectId] });
      const failed = await money(event);
      assert.deepEqual([failed.status, failed.paymentState, failed.chargeDue], ['Completed', 'settling', 44000]);
      await master('adminMoneyRound');
      // (The server's own round may have tried too.)
      assert.ok((await money(event)).settleFailures >= 2, 'tried again');
      const reports = await h.outboxFor(h.settings.SUPPORT_EMAIL, { kind: 'chargefailed', count: 2, ms: 1000 });
      assert.equal(reports.filter((m) => m.text.includes(event.objectId)).length, 1, 'reported once');
      assert.match(reports.find((m) => m.text.includes(event.objectId)).text, /Amount due: \$440\.00/);
    } finally {
      await setOutage(false);
    }
    await master('adminMoneyRound');
    const stored = await money(event);
    assert.deepEqual([stored.paymentState, stored.chargedAmount], ['charged', 44000]);
    assert.equal((await intentOf(event)).amount_received, 44000);
  });

  it('charges once when the event is settled at once by both server processes', async () => {
    const event = await endedEvent(client, { accepted: guards.slice(0, 1) });
    await h.api.request('PUT', `/classes/ClientEvent/${event.objectId}`, { ...h.master, body: { status: 'Completed' } });
    const rounds = [0, 1, 2, 3].map((n) => h.processApis[n % h.processApis.length].callRaw('adminMoneyRound', {}, h.master));
    const completions = [0, 1].map((n) => h.processApis[n % h.processApis.length].callRaw('adminCompleteEvents', { ids: [event.objectId] }, h.master));
    for (const answer of await Promise.all([...rounds, ...completions])) assert.equal(answer.status, 200, JSON.stringify(answer.body));
    const stored = await money(event);
    assert.deepEqual([stored.paymentState, stored.chargedAmount, stored.settleFailures], ['charged', 22000, undefined]);
    const intent = await intentOf(event);
    assert.equal(intent.amount_received, 22000);
    const charge = await stripe.charges.retrieve(intent.latest_charge);
    // The other agent's hours released (which the charge counts as refunded), once.
    assert.deepEqual([charge.amount_captured, charge.amount_refunded], [22000, 22000]);
  });

  it('refunds in part and in whole with a reason, never more than is left', async () => {
    const event = await endedEvent(client, { accepted: guards.slice(0, 1) });
    await master('adminCompleteEvents', { ids: [event.objectId] });
    const part = await master('adminRefundEvent', { id: event.objectId, amount: 20, reason: 'arrived late' });
    assert.deepEqual([part.amount, part.refunded, part.charged], [2000, 2000, 22000]);
    const tooMuch = await h.api.callRaw('adminRefundEvent', { id: event.objectId, amount: 200.01, reason: 'x' }, h.master);
    assert.equal(tooMuch.status, 400);
    assert.equal(tooMuch.body.error, 'A refund of $200.01 is larger than what is left of the charge ($200.00).');
    const rest = await master('adminRefundEvent', { id: event.objectId, reason: 'goodwill' });
    assert.deepEqual([rest.amount, rest.refunded], [20000, 22000]);
    assert.equal((await h.api.callRaw('adminRefundEvent', { id: event.objectId, amount: 1, reason: 'x' }, h.master)).status, 400);
    for (const params of [{ id: event.objectId }, { id: event.objectId, amount: -5, reason: 'x' }]) {
      assert.equal((await h.api.callRaw('adminRefundEvent', params, h.master)).status, 400, JSON.stringify(params));
    }
    const stored = await money(event);
    assert.deepEqual(stored.refunds.map((r) => [r.amount, r.reason]), [[2000, 'arrived late'], [20000, 'goodwill']]);
    const receipts = (await h.outboxFor(client.email, { kind: 'receipt', count: 100, ms: 1000 }))
      .filter((m) => m.text.includes(event.objectId)).map((m) => m.subject);
    assert.deepEqual(receipts, ['charge of $220.00', 'refund of $20.00', 'refund of $200.00']
      .map((what) => `Your Orvik Security receipt: ${what}`), 'a receipt for the charge and each refund');
    const charge = await stripe.charges.retrieve((await intentOf(event)).latest_charge);
    assert.equal(charge.amount_refunded, 22000 + 22000, 'the released hours and the refunds');
    assert.equal((await client.callRaw('adminRefundEvent', { id: event.objectId, reason: 'x' })).body.code, 119, 'administrators only');
  });
});

describe('a hold that expires', () => {
  let client;
  let guard;
  before(async () => {
    client = await h.makeClient('money-expiry');
    guard = await h.makeGuard();
  });
  after(() => setProcessorClock(0));

  it('is released by the processor after 7 days, so the far event held 6 days ahead is still held at the charge', async () => {
    const held = await h.createEvent(client, { orderKey: orderKey() });
    await setProcessorClock(7 * 24 * 3600 - 60);
    assert.equal((await intentOf(held)).status, 'requires_capture', 'not yet');
    await setProcessorClock(7 * 24 * 3600 + 60);
    const expired = await intentOf(held);
    assert.deepEqual([expired.status, expired.cancellation_reason, expired.amount_capturable], ['canceled', 'automatic', 0]);
    await setProcessorClock(0);

    const start = h.startIn(8 * 24);
    const far = await h.createEvent(client, { start, numGuards: 1, orderKey: orderKey() });
    await h.storeAcceptedOffers(far.objectId, [guard]);
    for (const record of await h.findMaster('Attendance', { event: h.pointer('ClientEvent', far.objectId) })) {
      await h.api.raw('DELETE', `/classes/Attendance/${record.objectId}`, h.master);
    }
    await master('adminMoneyRound', { now: start - 6 * DAY + 60000 });
    const { paymentIntent } = await money(far);
    // Its day comes, and goes by: 6 days and the event's hours after the hold.
    await setProcessorClock(6 * 24 * 3600 + 5 * 3600);
    await moveIntoPast(far);
    await master('adminCompleteEvents', { ids: [far.objectId] });
    const stored = await money(far);
    assert.deepEqual([stored.paymentState, stored.chargedAmount, stored.paymentIntent, stored.reauthorised],
      ['charged', 4 * 55 * 100, paymentIntent, undefined]);
  });

  it('found at the charge is held again and charged; a decline then is reported and tried again', async () => {
    await setProcessorClock(0);
    const event = await endedEvent(client, { accepted: [guard], numGuards: 1, moved: false });
    const first = await money(event);
    // Another Client's card declines by then.
    const declining = await h.makeClient('money-expiry-declined');
    const late = await endedEvent(declining, { accepted: [guard], numGuards: 1, moved: false });
    const me = await h.getMaster('_User', declining.id);
    await h.addCard(declining, { number: DECLINES_WHEN_CHARGED }, { customer: me.stripecustomer });

    await setProcessorClock(8 * 24 * 3600);
    await moveIntoPast(event);
    await moveIntoPast(late);
    await master('adminCompleteEvents', { ids: [event.objectId, late.objectId] });
    const stored = await money(event);
    assert.deepEqual([stored.paymentState, stored.chargedAmount, stored.reauthorised], ['charged', 4 * 55 * 100, true]);
    assert.notEqual(stored.paymentIntent, first.paymentIntent);
    assert.equal((await intentOf(event)).amount_received, 4 * 55 * 100);
    assert.equal((await stripe.paymentIntents.retrieve(first.paymentIntent)).amount_received, 0, 'the expired hold took nothing');

    // The declined one waits, and the operator is told.
    const failed = await money(late);
    assert.deepEqual([failed.paymentState, failed.chargeDue, failed.paymentError], ['settling', 4 * 55 * 100, 'Your card was declined.']);
    const reports = await h.outboxFor(h.settings.SUPPORT_EMAIL, { kind: 'chargefailed', count: 100, ms: 1000 });
    assert.equal(reports.filter((m) => m.text.includes(late.objectId)).length, 1);
    await h.addCard(declining, { number: '4242424242424242' }, { customer: me.stripecustomer });
    await master('adminMoneyRound');
    assert.deepEqual([(await money(late)).paymentState, (await money(late)).chargedAmount], ['charged', 4 * 55 * 100]);
  });
});

describe('the receipts on the payment screen', () => {
  it('lists the Client\'s own charges and refunds, newest first, with the card charged', async () => {
    const client = await h.makeClient('money-receipts');
    const other = await h.makeClient('money-receipts-other');
    const guard = await h.makeGuard();
    assert.deepEqual(await client.call('getReceipts', {}), []);
    const event = await endedEvent(client, { accepted: [guard] });
    await master('adminCompleteEvents', { ids: [event.objectId] });
    await master('adminRefundEvent', { id: event.objectId, amount: 20, reason: 'arrived late' });

    const receipts = await client.call('getReceipts', {});
    assert.deepEqual(receipts.map((r) => [r.kind, r.state, r.amount, r.amountText, r.last4, r.eventId]), [
      ['refund', 'Refunded', 2000, '$20.00', '4242', event.objectId],
      ['charge', 'Charged', 22000, '$220.00', '4242', event.objectId],
    ]);
    assert.match(receipts[0].event, /^Event of [A-Z][a-z]{2} \d{1,2}, \d{1,2}:\d{2} [AP]M/);
    assert.match(receipts[0].dateText, /^[A-Z][a-z]{2} \d{1,2}, \d{4}$/);
    assert.deepEqual(await other.call('getReceipts', {}), [], 'another Client\'s are never shown');
    assert.equal((await guard.callRaw('getReceipts', {})).body.code, 119);
  });
});

describe('the cancellation rule', () => {
  let client;
  before(async () => {
    client = await h.makeClient('money-cancel');
  });

  const cancel = async (event) => {
    await client.raw('PUT', `/classes/ClientEvent/${event.objectId}`, { status: 'Cancelled' });
    return client.call('clientcancel', { eventID: h.pointer('ClientEvent', event.objectId), email: client.email });
  };

  it('is free more than 24 hours ahead and costs an hour of each booked agent closer in', async () => {
    const cases = [
      ['30 hours ahead', 30, 'released', 0],
      ['10 hours ahead', 10, 'charged', 3 * 55 * 100],
    ];
    for (const [label, hours, state, fee] of cases) {
      const event = await h.createEvent(client, { start: h.startIn(hours), numGuards: 3, orderKey: orderKey() });
      assert.equal(await cancel(event), 'Cancelled', label);
      const stored = await money(event);
      assert.deepEqual([stored.status, stored.paymentState, stored.chargedAmount, stored.cancellationFee], ['Cancelled', state, fee, fee], label);
      const intent = await intentOf(event);
      assert.equal(intent.amount_received, fee, label);
      const [mail] = (await h.outboxFor(client.email, { kind: 'cancellation', count: 2, ms: 2000 }))
        .filter((m) => m.text.includes(event.objectId));
      assert.match(mail.text, fee ? /Cancellation fee: \$165\.00/ : /Cancellation fee: none/, label);
    }
  });

  it('says the same rule in the configuration, the order mail and the cancellation mail', async () => {
    const rule = 'Free until 24 hours before the start. From 24 to 6 hours before, a fee of one hour at the booked rate '
      + 'for each booked agent. Within 6 hours of the start an event can no longer be cancelled.';
    const { params } = await h.api.request('GET', '/config', {});
    assert.equal(params.cancellationPolicy, rule);
    const event = await h.createEvent(client, { start: h.startIn(48), orderKey: orderKey() });
    await client.call('ordercreated', { confirm: event.objectId, email: client.email });
    const [order] = (await h.outboxFor(client.email, { kind: 'order', count: 1 })).filter((m) => m.text.includes(event.objectId));
    assert.ok(order.text.includes(`Cancellation: ${rule}`), order.text);
    assert.ok(order.text.includes('The amount is held on your card now and charged after the event'), order.text);
    await cancel(event);
    const [mail] = (await h.outboxFor(client.email, { kind: 'cancellation', count: 3 })).filter((m) => m.text.includes(event.objectId));
    assert.ok(mail.text.includes(`Cancellation: ${rule}`), mail.text);
  });

  it('settles a cancellation whose "clientcancel" never came on the next round, by the time it was cancelled', async () => {
    const event = await h.createEvent(client, { start: h.startIn(10), numGuards: 1, orderKey: orderKey() });
    await client.raw('PUT', `/classes/ClientEvent/${event.objectId}`, { status: 'Cancelled' });
    await master('adminMoneyRound');
    const stored = await money(event);
    assert.deepEqual([stored.paymentState, stored.chargedAmount], ['charged', 55 * 100]);
  });
});

describe('a deleted account', () => {
  it('takes its customer at the card processor with it', async () => {
    const client = await h.makeClient('money-delete');
    const { stripecustomer } = await h.getMaster('_User', client.id);
    assert.equal((await stripe.customers.retrieve(stripecustomer)).deleted, undefined);
    await h.api.request('DELETE', `/users/${client.id}`, h.master);
    assert.equal((await stripe.customers.retrieve(stripecustomer)).deleted, true);
    const [row] = await storedObjects('id = $1', [stripecustomer]);
    assert.ok(!row.data.includes(client.email) && !row.data.includes('4242'), 'nothing of the customer is kept');
  });
});

'use strict';
// "updatecreditcard": hands the typed card to the card processor, which
// keeps it for the Client's customer (made on the first card), and stores
// on the Client what the app shows: ids, holder, last four digits, expiry.
const runtime = require('../../lib/runtime');
const params = require('../lib/params');
const { forbidden, failed } = require('../lib/failure');
const { requireSelfId, requireClient, emailOf } = require('../lib/caller');
const { CardError } = require('../../lib/cards');
const records = require('../lib/records');
const { spend } = require('../lib/limits');

Parse.Cloud.define('updatecreditcard', async (request) => {
  requireClient(request);
  const user = requireSelfId(request, 'client');
  await spend('card', user.id);
  const p = request.params;
  const customer = params.text(p, 'customer', { optional: true, maxLength: 100 });
  const card = {
    number: params.text(p, 'cardnum', { nonEmpty: true, maxLength: 30, kind: 'secret' }),
    expMonth: params.integerLike(p, 'cardmonth', 1, 12),
    expYear: params.integerLike(p, 'cardyear', 2000, 2200),
    cvc: params.text(p, 'cardcvc', { nonEmpty: true, maxLength: 8, kind: 'secret' }),
    name: params.text(p, 'name', { nonEmpty: true, maxLength: 200 }).trim(),
    zip: params.text(p, 'cardzip', { optional: true, maxLength: 20 }).trim(),
  };

  return runtime.locks.withLock(`user:${user.id}`, async () => {
    const fresh = await records.loadUser(user.id);
    const stored = fresh.get('stripecustomer');
    const known = stored && stored !== 'none' ? stored : null;
    if ((customer && customer !== 'none' ? customer : null) !== known) {
      throw forbidden('customer is not the signed-in user\'s customer');
    }
    let record;
    try {
      record = await runtime.cards.saveCard({
        customerId: known,
        email: emailOf(fresh),
        metadata: { userId: fresh.id },
        ...card,
      });
    } catch (error) {
      if (error instanceof CardError) throw failed(error.message);
      throw error;
    }
    const saved = record.sources.data[0];
    fresh.set({
      stripecustomer: record.id,
      stripecard: record.default_source,
      stripename: card.name,
      last4: saved.last4,
      cardmonth: saved.exp_month,
      cardyear: saved.exp_year,
      cardzip: card.zip,
    });
    await fresh.save(null, records.master);
    return record;
  });
});

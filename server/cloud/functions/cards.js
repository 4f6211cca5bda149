'use strict';
// "updatecreditcard": adds a card to the Client's customer at the card
// processor (made on the first card) and stores on the Client what the app
// shows: ids, holder, last four digits, expiry. The card comes as the token
// the device got from the processor ("cardtoken"), so its number and code
// never reach this backend; the typed card ("cardnum", "cardcvc", expiry)
// is still taken, and tokenised here with the publishable key, until every
// app sends tokens.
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
  const token = params.text(p, 'cardtoken', { optional: true, maxLength: 255 }).trim();
  const name = params.text(p, 'name', { nonEmpty: true, maxLength: 200 }).trim();
  const zip = params.text(p, 'cardzip', { optional: true, maxLength: 20 }).trim();
  const card = token ? null : {
    number: params.text(p, 'cardnum', { nonEmpty: true, maxLength: 30, kind: 'secret' }),
    expMonth: params.integerLike(p, 'cardmonth', 1, 12),
    expYear: params.integerLike(p, 'cardyear', 2000, 2200),
    cvc: params.text(p, 'cardcvc', { nonEmpty: true, maxLength: 8, kind: 'secret' }),
    zip,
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
        name,
        token,
        card,
      });
    } catch (error) {
      if (error instanceof CardError) throw failed(error.message);
      throw error;
    }
    const saved = record.sources.data[0];
    fresh.set({
      stripecustomer: record.id,
      stripecard: record.default_source,
      stripename: name,
      last4: saved.last4,
      cardmonth: saved.exp_month,
      cardyear: saved.exp_year,
      cardzip: zip || saved.address_zip || '',
    });
    await fresh.save(null, records.master);
    return record;
  });
});

'use strict';
// "updatecreditcard": adds a card to the Client's customer at the card
// processor (made on the first card) and stores on the Client what the app
// shows: ids, holder, last four digits, expiry. The card comes only as the
// token the device got from the processor ("cardtoken"): a card number or
// security code sent here is refused unread, so neither ever reaches this
// backend's processing, store or logs.
const runtime = require('../../lib/runtime');
const params = require('../lib/params');
const { forbidden, failed, invalid } = require('../lib/failure');
const { requireSelfId, requireClient, emailOf } = require('../lib/caller');
const { CardError } = require('../../lib/cards');
const records = require('../lib/records');
const { spend } = require('../lib/limits');
const { authoriseDueEvents } = require('../lib/authorisation');

// The card's own details, which only the processor may be sent.
const RAW_CARD_FIELDS = ['cardnum', 'cardcvc', 'number', 'cvc'];
const RAW_CARD_REFUSED = 'Card numbers and security codes are not taken here: '
  + 'send the card to the card processor and pass its token as "cardtoken".';

Parse.Cloud.define('updatecreditcard', async (request) => {
  requireClient(request);
  const user = requireSelfId(request, 'client');
  await spend('card', user.id);
  const p = request.params;
  const customer = params.text(p, 'customer', { optional: true, maxLength: 100 });
  if (RAW_CARD_FIELDS.some((field) => p[field] !== undefined)) throw invalid(RAW_CARD_REFUSED);
  const token = params.text(p, 'cardtoken', { nonEmpty: true, maxLength: 255 }).trim();
  const name = params.text(p, 'name', { nonEmpty: true, maxLength: 200 }).trim();
  const zip = params.text(p, 'cardzip', { optional: true, maxLength: 20 }).trim();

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
  }).then(async (record) => {
    // An event whose card was declined is held again on the new card now,
    // within the 24 hours it was given.
    await authoriseDueEvents({ clientId: user.id }).catch((error) => runtime.log(`holding on a new card failed: ${error.message}`));
    return record;
  });
});

'use strict';
// E-mails the app asks for: the order confirmation ("ordercreated"), the
// job confirmation ("guardacceptemail") and a message to support
// ("supportemail"). Each goes only to the caller's own address (or, for
// support, to the support address with the caller as reply-to), and each
// is written from the stored records: the figures and texts the app sends
// along are not used.
const runtime = require('../../lib/runtime');
const params = require('../lib/params');
const { forbidden } = require('../lib/failure');
const { requireClient, requireGuard, requireOwnEmail, requireUser } = require('../lib/caller');
const records = require('../lib/records');
const mails = require('../lib/mails');
const { spend } = require('../lib/limits');
const { NAME_LENGTH } = require('../lib/names');
const { mailOrderOnce } = require('../lib/orderFinishing');

// A message to support, and the name it goes with: first and last name as
// an account holds them, joined by a blank.
const MESSAGE_LENGTH = 10000;
const CUSTOMER_LENGTH = 2 * NAME_LENGTH + 1;

// Sent once per event: a repeated call, or one after the backend finished
// the order by itself, answers "already sent".
Parse.Cloud.define('ordercreated', async (request) => {
  const client = requireClient(request);
  const email = requireOwnEmail(request);
  const confirm = params.objectId(request.params, 'confirm');
  params.unused(request.params, ['eventdate', 'address', 'numguards', 'rate', 'hours', 'cpr', 'armed',
    'language', 'attire', 'info', 'totalcost', 'guardtype']);
  return runtime.locks.withLock(`event:${confirm}`, async () => {
    const event = await records.loadOwnEvent(client.id, confirm);
    return mailOrderOnce(event, email);
  });
});

// Confirms the guard's latest accepted job that has not been confirmed yet.
Parse.Cloud.define('guardacceptemail', async (request) => {
  const guard = requireGuard(request);
  const email = requireOwnEmail(request);
  params.unused(request.params, ['eventdate', 'address', 'hours', 'attire', 'info', 'guardtype']);
  return runtime.locks.withLock(`guard:${guard.id}`, async () => {
    const accepted = await new Parse.Query(records.JobOffer)
      .equalTo('guard', records.userRef(guard.id))
      .equalTo('answer', 'Accepted')
      .descending('answeredAt')
      .include('event')
      .limit(100)
      .find(records.master);
    const upcoming = accepted.filter((offer) => offer.get('event') && offer.get('event').get('status') === 'Pending');
    if (!upcoming.length) throw forbidden('You have no accepted job to confirm.');
    const offer = upcoming.find((o) => !o.get('acceptanceMailedAt'));
    if (!offer) return 'already sent';
    offer.set('acceptanceMailedAt', new Date());
    await offer.save(null, records.master);
    await mails.acceptance(email, offer.get('event'));
    return 'sent';
  });
});

Parse.Cloud.define('supportemail', async (request) => {
  const user = requireUser(request);
  const from = requireOwnEmail(request);
  const p = request.params;
  const message = params.text(p, 'message', { optional: true, maxLength: MESSAGE_LENGTH, kind: 'lines' });
  params.text(p, 'customer', { optional: true, maxLength: CUSTOMER_LENGTH });
  if (!runtime.settings.SUPPORT_EMAIL) throw forbidden('No support address is configured.');
  await spend('supportMail', user.id);
  const stored = await records.loadUser(user.id);
  const name = [stored.get('firstName'), stored.get('lastName')].filter(Boolean).join(' ');
  await mails.support(runtime.settings.SUPPORT_EMAIL, { from, name, message });
  return 'sent';
});

'use strict';
// E-mails the app asks for: the order confirmation ("ordercreated"), the
// job confirmation ("guardacceptemail") and a message to support
// ("supportemail"). Each goes only to the caller's own address (or, for
// support, to the support address with the caller as reply-to).
const runtime = require('../../lib/runtime');
const params = require('../lib/params');
const { forbidden } = require('../lib/failure');
const { requireClient, requireGuard, requireOwnEmail, requireUser } = require('../lib/caller');
const records = require('../lib/records');
const mails = require('../lib/mails');

function shownAll(p, names) {
  return Object.fromEntries(names.map((name) => [name, params.shown(p, name, 500)]));
}

Parse.Cloud.define('ordercreated', async (request) => {
  const client = requireClient(request);
  const email = requireOwnEmail(request);
  const p = request.params;
  const confirm = params.objectId(p, 'confirm');
  await records.loadOwnEvent(client.id, confirm);
  await mails.order(email, {
    confirm,
    ...shownAll(p, ['eventdate', 'address', 'numguards', 'rate', 'hours', 'cpr', 'armed',
      'language', 'attire', 'totalcost', 'guardtype']),
    info: params.shown(p, 'info', 2000),
  });
  return 'sent';
});

Parse.Cloud.define('guardacceptemail', async (request) => {
  requireGuard(request);
  const email = requireOwnEmail(request);
  const p = request.params;
  await mails.acceptance(email, {
    ...shownAll(p, ['eventdate', 'address', 'hours', 'attire', 'guardtype']),
    info: params.shown(p, 'info', 2000),
  });
  return 'sent';
});

Parse.Cloud.define('supportemail', async (request) => {
  requireUser(request);
  const from = requireOwnEmail(request);
  const p = request.params;
  const message = params.text(p, 'message', { optional: true, maxLength: 10000 });
  const name = params.text(p, 'customer', { optional: true, maxLength: 200 }).trim();
  if (!runtime.settings.SUPPORT_EMAIL) throw forbidden('No support address is configured.');
  await mails.support(runtime.settings.SUPPORT_EMAIL, { from, name, message });
  return 'sent';
});

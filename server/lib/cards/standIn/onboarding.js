'use strict';
// Account links and the onboarding page they lead to: the holder of a
// connected account opens the link's page (no API key: the link's id is
// the pass, good once and for 30 minutes), gives the account holder's name
// and a bank account, and the account then takes transfers. Only the bank
// account's last four digits are kept.
const { invalidRequest, missing } = require('./errors');
const { newId, now } = require('./store');

const LINK_SECONDS = 30 * 60;
const LINK_TYPES = ['account_onboarding', 'account_update'];

function urlParam(value, name) {
  try {
    const url = new URL(String(value));
    if (url.protocol === 'http:' || url.protocol === 'https:') return url.toString();
  } catch {
    // refused below
  }
  throw invalidRequest(`Invalid URL: ${name}`, { param: name });
}

// POST /v1/account_links; `base` is the stand-in's own address as called.
async function createAccountLink(tx, params, base) {
  if (!params.account) throw invalidRequest('Missing required param: account.', { param: 'account' });
  if (!(await tx.get(String(params.account), { type: 'account' }))) throw missing('account', params.account, 'account');
  const type = params.type ?? '';
  if (!LINK_TYPES.includes(type)) throw invalidRequest(`Invalid type: must be one of ${LINK_TYPES.join(', ')}`, { param: 'type' });
  const id = newId('link');
  const created = now();
  await tx.put({
    id, object: '_account_link', account: String(params.account), used: false, expires_at: created + LINK_SECONDS,
    return_url: urlParam(params.return_url, 'return_url'), refresh_url: urlParam(params.refresh_url, 'refresh_url'),
  });
  return { object: 'account_link', created, expires_at: created + LINK_SECONDS, url: `${base}/connect/onboarding/${id}` };
}

const escape = (text) => String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);

function page(title, body) {
  return `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>${escape(title)}</title><style>body{font-family:sans-serif;max-width:28em;margin:2em auto;padding:0 1em;color:#222}
label{display:block;margin:1em 0 .3em}input{width:100%;padding:.5em;font-size:1em;box-sizing:border-box}
button{margin-top:1.5em;padding:.7em 1.5em;font-size:1em}.error{color:#a00}</style></head>
<body><h1>${escape(title)}</h1>${body}</body></html>`;
}

function form(linkId, error = '') {
  return page('Set up your payout account', `<p>Your earnings are paid into this bank account.</p>
${error ? `<p class="error">${escape(error)}</p>` : ''}
<form method="post" action="${escape(linkId)}">
<label for="name">Account holder's name</label><input id="name" name="name" autocomplete="name" required maxlength="100">
<label for="routing">Routing number (9 digits)</label><input id="routing" name="routing_number" inputmode="numeric" required pattern="[0-9]{9}">
<label for="account">Account number</label><input id="account" name="account_number" inputmode="numeric" required pattern="[0-9]{4,17}">
<button type="submit">Save</button></form>`);
}

// The link, when it may still be used; else null.
async function liveLink(tx, id) {
  const link = await tx.get(id, { type: '_account_link', forUpdate: true });
  return link && !link.used && now() < link.expires_at ? link : null;
}

const EXPIRED = page('This link has expired', '<p>Go back to the app and open the payout set-up again.</p>');

// GET of the page: [status, html].
async function showPage(tx, id) {
  return (await liveLink(tx, id)) ? [200, form(id)] : [410, EXPIRED];
}

// POST of the page's form: the account is set up, or the form is shown again with what is wrong.
async function submitPage(tx, id, body) {
  const link = await liveLink(tx, id);
  if (!link) return [410, EXPIRED];
  const name = String(body.name ?? '').trim();
  const routing = String(body.routing_number ?? '').trim();
  const number = String(body.account_number ?? '').trim();
  if (!name || name.length > 100) return [400, form(id, 'Please give the account holder\'s name.')];
  if (!/^\d{9}$/.test(routing)) return [400, form(id, 'A routing number has 9 digits.')];
  if (!/^\d{4,17}$/.test(number)) return [400, form(id, 'An account number has 4 to 17 digits.')];
  const account = await tx.get(link.account, { type: 'account', forUpdate: true });
  const bank = { id: newId('ba'), object: 'bank_account', account_holder_name: name, routing_number: routing, last4: number.slice(-4) };
  await tx.put({
    ...account, details_submitted: true, payouts_enabled: true, charges_enabled: true,
    external_accounts: { object: 'list', data: [bank], has_more: false, total_count: 1 },
  });
  await tx.put({ ...link, used: true });
  return [200, page('Your payout account is set up', `<p>Your earnings will be paid into the account ending in ${escape(bank.last4)}.</p>
<p><a href="${escape(link.return_url)}">Back to the app</a></p>`)];
}

module.exports = { createAccountLink, showPage, submitPage, LINK_SECONDS };

'use strict';
// The call a device makes to tokenise a card: the card, form-encoded, with
// the publishable key, straight to the processor's tokens address (never
// through the backend). For the seed's demo cards and the tests, which act
// as the device.
const { tokenisationConfig } = require('./index');

// Answers { status, body } of the processor's answer.
async function tokeniseAsDevice(settings, card, { key = settings.STRIPE_PUBLISHABLE_KEY } = {}) {
  const { cardTokensUrl } = tokenisationConfig(settings);
  const form = new URLSearchParams();
  for (const [field, value] of Object.entries(card)) {
    if (value !== undefined && value !== null) form.set(`card[${field}]`, String(value));
  }
  const response = await fetch(cardTokensUrl, {
    method: 'POST', body: form, headers: { Authorization: `Bearer ${key}`, 'Content-Type': 'application/x-www-form-urlencoded' },
  });
  return { status: response.status, body: await response.json() };
}

module.exports = { tokeniseAsDevice };

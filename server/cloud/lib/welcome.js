'use strict';
// The welcome e-mail, once an account's: sent when the app asks for it
// ("clientwelcome", "guardwelcome"), or, when the address was not yet
// confirmed then, marked as held and sent when it is.
const runtime = require('../../lib/runtime');
const records = require('./records');
const mails = require('./mails');
const { emailOf } = require('./caller');
const { redact } = require('../../lib/redact');

// Under the account's lock, so that however many calls arrive at once, in
// whichever process, one mail goes. Answers "sent", "already sent" or
// "held" (it goes once the address is confirmed).
async function sendWelcome(userId) {
  const user = await runtime.locks.withLock(`user:${userId}`, async () => {
    const fresh = await records.loadUser(userId);
    if (fresh.get('welcomedAt')) return 'already sent';
    if (fresh.get('emailVerified') !== true) {
      if (!fresh.get('welcomeHeldAt')) {
        fresh.set('welcomeHeldAt', new Date());
        await fresh.save(null, records.master);
      }
      return 'held';
    }
    fresh.set('welcomedAt', new Date());
    await fresh.save(null, records.master);
    return fresh;
  });
  if (typeof user === 'string') return user;
  const send = user.get('UserType') === 'Client' ? mails.clientWelcome : mails.guardWelcome;
  await send(emailOf(user), user.get('firstName'));
  return 'sent';
}

// The address of `userId` was just confirmed: a welcome held for it goes.
async function welcomeOnConfirmation(userId) {
  try {
    const user = await records.loadUser(userId);
    if (user.get('welcomeHeldAt') && !user.get('welcomedAt')) await sendWelcome(userId);
  } catch (error) {
    console.error(new Date().toISOString(), 'a held welcome failed:', redact(error.message || error));
  }
}

module.exports = { sendWelcome, welcomeOnConfirmation };

'use strict';
// The Guards' earnings and their payouts. When a completed event has been
// charged, each Guard who worked it (the accepted ones, or where attendance
// was taken those who checked in) earns its share of the rate for the
// event's hours: an Earning, "pending" until the background round has
// transferred it to the Guard's connected account at the card processor,
// then "paid". A Guard without a ready account waits; a failed transfer is
// tried again next round with the same idempotency key, so an earning is
// paid once whichever process and however many rounds run at once (each
// Guard is paid under its own lock).
const crypto = require('crypto');
const runtime = require('../../lib/runtime');
const records = require('./records');
const sql = require('./sql');
const { CardError } = require('../../lib/cards');
const { failed } = require('./failure');

// The Guard's share of what the Client pays for one agent's hour.
const GUARD_SHARE = 0.75;

const Earning = Parse.Object.extend('Earning');
const PayoutAccount = Parse.Object.extend('PayoutAccount');

function earningCents(event) {
  return Math.round(event.get('eventLength') * event.get('baseCost') * GUARD_SHARE * 100);
}

// The Guards who worked the event, in the order they took their places, at
// most as many as were booked.
async function workedGuardIds(event) {
  const accepted = await records.acceptedGuardIds(event.id);
  const attendance = await sql.rows(
    'SELECT "guard", "checkedInAt" IS NOT NULL AS arrived FROM "Attendance" WHERE "event" = $1', [event.id]);
  const worked = attendance.length === 0 ? accepted
    : accepted.filter((id) => attendance.some((row) => row.guard === id && row.arrived));
  return worked.slice(0, event.get('numGuards'));
}

// Records the earnings of a charged, completed event (under the event's
// lock; the caller saves the event). Each Guard's once.
async function recordEarnings(event) {
  if (event.get('status') !== 'Completed' || event.get('paymentState') !== 'charged' || event.get('earningsRecorded')) return 0;
  const have = new Set((await new Parse.Query(Earning).equalTo('event', event).limit(1000).find(records.master))
    .map((earning) => earning.get('guard').id));
  let made = 0;
  for (const guardId of await workedGuardIds(event)) {
    if (have.has(guardId)) continue;
    const earning = new Earning({
      guard: records.userRef(guardId), event: records.eventRef(event.id), eventDate: event.get('eventDate'),
      timeZoneName: event.get('timeZoneName') || 'UTC', hours: event.get('eventLength'), rate: event.get('baseCost'),
      amount: earningCents(event), state: 'pending',
    });
    earning.setACL(new Parse.ACL());
    await earning.save(null, records.master);
    made += 1;
  }
  event.set('earningsRecorded', true);
  return made;
}

// Charged events whose earnings were not recorded yet (a failure after the charge).
async function recordMissedEarnings() {
  const missed = await new Parse.Query(records.ClientEvent)
    .equalTo('status', 'Completed').equalTo('paymentState', 'charged').notEqualTo('earningsRecorded', true)
    .limit(200).find(records.master);
  for (const { id } of missed) {
    await runtime.locks.withLock(`event:${id}`, async () => {
      const event = await records.loadEvent(id);
      if (await recordEarnings(event) >= 0 && event.dirty()) await event.save(null, records.master);
    }).catch((error) => runtime.log(`recording the earnings of event ${id} failed: ${error.message}`));
  }
}

function accountOf(guardId) {
  return new Parse.Query(PayoutAccount).equalTo('guard', records.userRef(guardId)).first(records.master);
}

// Whether the Guard's account takes payouts: asked of the processor until it does.
async function accountReady(account) {
  if (!account) return false;
  if (account.get('ready')) return true;
  const remote = await runtime.cards.retrieveAccount(account.get('account'));
  if (!remote.payouts_enabled) return false;
  account.set('ready', true);
  await account.save(null, records.master);
  return true;
}

// Pays the Guard's pending earnings (under its lock). Answers how many were paid.
async function payGuard(guardId) {
  return runtime.locks.withLock(`payout:${guardId}`, async () => {
    const account = await accountOf(guardId);
    if (!(await accountReady(account))) return 0;
    const pending = await new Parse.Query(Earning).equalTo('guard', records.userRef(guardId)).equalTo('state', 'pending')
      .ascending('eventDate').limit(500).find(records.master);
    let paid = 0;
    for (const earning of pending) {
      try {
        const transfer = await runtime.cards.transfer({
          accountId: account.get('account'), amount: earning.get('amount'),
          description: 'Security agent earnings', transferGroup: `event:${earning.get('event').id}`,
          metadata: { earning: earning.id, event: earning.get('event').id, guard: guardId },
          idempotencyKey: `earning:${earning.id}:payout`,
        });
        earning.set({ state: 'paid', paidAt: new Date(), transfer: transfer.id, payoutError: '' });
        earning.unset('payoutFailures');
        await earning.save(null, records.master);
        paid += 1;
      } catch (error) {
        earning.set({ payoutError: String(error.message).slice(0, 500), payoutFailures: (earning.get('payoutFailures') || 0) + 1 });
        await earning.save(null, records.master);
        runtime.log(`paying earning ${earning.id} failed (attempt ${earning.get('payoutFailures')}): ${error.message}`);
        // A processor that is down fails the others too: next round.
        if (!(error instanceof CardError)) break;
      }
    }
    return paid;
  });
}

// The background round: the missed earnings recorded, every Guard with
// pending earnings paid where it can be. Answers how many were paid.
async function payOutEarnings() {
  await recordMissedEarnings();
  const guards = await sql.rows('SELECT DISTINCT "guard" FROM "Earning" WHERE "state" = $1 LIMIT 1000', ['pending']);
  let paid = 0;
  for (const { guard } of guards) {
    try {
      paid += await payGuard(guard);
    } catch (error) {
      runtime.log(`paying the earnings of guard ${guard} failed: ${error.message}`);
    }
  }
  return paid;
}

// The Guard's account at the processor (made on the first call) and a
// fresh link to the processor's page where it is set up.
async function setupLink(guard) {
  const base = new URL(runtime.settings.PARSE_SERVER_URL);
  const back = `${base.origin}/app/`;
  try {
    const account = await runtime.locks.withLock(`payout:${guard.id}`, async () => {
      const known = await accountOf(guard.id);
      if (known) return known;
      const made = await runtime.cards.createPayoutAccount({
        email: guard.get('email') || guard.get('username'), metadata: { userId: guard.id },
        idempotencyKey: `payout-account:${guard.id}`,
      });
      const record = new PayoutAccount({ guard: records.userRef(guard.id), account: made.id, ready: false });
      record.setACL(new Parse.ACL());
      return record.save(null, records.master);
    });
    const link = await runtime.cards.onboardingLink(account.get('account'), {
      returnUrl: back, refreshUrl: back, idempotencyKey: `payout-link:${guard.id}:${crypto.randomUUID()}`,
    });
    return { url: link.url };
  } catch (error) {
    if (error.code === Parse.Error.SCRIPT_FAILED) throw error;
    runtime.log(`payout set-up failed: ${error.type || error.name}: ${error.message}`);
    throw failed('The payout set-up could not be opened just now. Please try again in a moment.');
  }
}

// What the Guard's earnings screen shows: its jobs newest first, and
// whether its payouts account is "none", "unfinished" or "ready".
async function earningsOf(guardId) {
  const earnings = await new Parse.Query(Earning).equalTo('guard', records.userRef(guardId))
    .descending('eventDate').limit(200).find(records.master);
  const account = await accountOf(guardId);
  let state = 'none';
  if (account) state = (await accountReady(account).catch(() => false)) ? 'ready' : 'unfinished';
  return { earnings, account: state };
}

module.exports = { GUARD_SHARE, Earning, PayoutAccount, recordEarnings, payGuard, payOutEarnings, setupLink, earningsOf, workedGuardIds };

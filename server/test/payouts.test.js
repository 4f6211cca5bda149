'use strict';
// The Guards' earnings and payouts: a completed, charged job earns each
// Guard who worked it its share of the rate for the hours, shown to that
// Guard only; it waits until the Guard has set up its payout account on the
// card processor's page, is then transferred once however many rounds run
// at once, and a transfer that fails is tried again.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('../testing/helpers');
const { storedObjects, setOutage, endProcessorTesting } = require('../testing/processor');
const { endedEvent } = require('../testing/endedEvents');
const { weekStartOf, weekTotal } = require('../cloud/lib/earningsWeek');

after(h.cleanup);
after(() => setOutage(false));
after(endProcessorTesting);

const master = (name, params = {}) => h.api.call(name, params, h.master);
const DAY = 24 * h.HOUR;

async function completedJob(client, guards, { eventLength = 4 } = {}) {
  const event = await endedEvent(client, { accepted: guards, numGuards: guards.length, eventLength });
  assert.deepEqual(await master('adminCompleteEvents', { ids: [event.objectId] }), [event.objectId]);
  return event;
}

async function transfersTo(account) {
  return (await storedObjects("type = 'transfer' AND data->>'destination' = $1", [account])).map((row) => JSON.parse(row.data));
}

// Opens the set-up link as the Guard's browser would and fills its form.
async function setUpPayouts(guard, form = { name: 'Test Guard', routing_number: '110000000', account_number: '000123456789' }) {
  const { url } = await guard.call('payoutSetup', {});
  const page = await fetch(url);
  assert.equal(page.status, 200);
  assert.match(await page.text(), /<form method="post"/);
  const sent = await fetch(url, { method: 'POST', body: new URLSearchParams(form) });
  return { url, status: sent.status, html: await sent.text() };
}

const accountOf = async (guard) => (await h.findMaster('PayoutAccount', { guard: guard.pointer }))[0]?.account;

describe('a Guard\'s earnings', () => {
  let client;
  before(async () => {
    client = await h.makeClient('earnings');
  });

  it('shows a worked job to its Guard only, pending until the payout account is set up, then paid once', async () => {
    const [worker, other] = [await h.makeGuard(), await h.makeGuard()];
    const event = await completedJob(client, [worker], { eventLength: 5 });

    const earnings = await worker.call('getEarnings', {});
    assert.equal(earnings.account, 'none');
    assert.deepEqual(earnings.jobs.map((j) => [j.eventId, j.hours, j.pay, j.payText, j.state]),
      [[event.objectId, 5, 5 * 55 * 75, '$206.25', 'pending']], 'the share of the rate the job details show');
    assert.deepEqual((await other.call('getEarnings', {})).jobs, [], 'another Guard\'s earnings are never shown');
    assert.equal((await worker.callRaw('getEarnings', { guardId: other.id })).body.code, 119);
    assert.equal((await client.callRaw('getEarnings', {})).body.code, 119, 'a Client has none');
    assert.equal((await client.callRaw('payoutSetup', {})).body.code, 119);

    await master('adminMoneyRound');
    assert.equal((await worker.call('getEarnings', {})).jobs[0].state, 'pending', 'waits for an account');

    // The account is made at the first set-up and is not ready before its page is filled.
    const { url } = await worker.call('payoutSetup', {});
    assert.match(url, /^http:\/\/.+\/v1\/connect\/onboarding\/link_\w+$/);
    assert.equal((await worker.call('getEarnings', {})).account, 'unfinished');
    await master('adminMoneyRound');
    assert.equal((await worker.call('getEarnings', {})).jobs[0].state, 'pending');

    const wrong = await fetch(url, { method: 'POST', body: new URLSearchParams({ name: 'T', routing_number: '12', account_number: '1234' }) });
    assert.deepEqual([wrong.status, (await wrong.text()).includes('A routing number has 9 digits.')], [400, true]);
    const done = await setUpPayouts(worker);
    assert.deepEqual([done.status, done.html.includes('the account ending in 6789')], [200, true]);
    assert.equal((await fetch(done.url)).status, 410, 'a link is good once');
    assert.equal((await h.findMaster('PayoutAccount', { guard: worker.pointer })).length, 1, 'one account for the Guard');

    await master('adminMoneyRound');
    const paid = await worker.call('getEarnings', {});
    assert.deepEqual([paid.account, paid.jobs[0].state], ['ready', 'paid']);
    const transfers = await transfersTo(await accountOf(worker));
    assert.deepEqual(transfers.map((t) => [t.amount, t.metadata.event]), [[20625, event.objectId]]);
    await master('adminMoneyRound');
    assert.equal((await transfersTo(await accountOf(worker))).length, 1, 'never paid twice');
  });

  it('pays once when both server processes go round at once, and tries a failed transfer again', async () => {
    const guard = await h.makeGuard();
    await setUpPayouts(guard);
    const events = [await completedJob(client, [guard]), await completedJob(client, [guard], { eventLength: 3 })];
    assert.equal((await guard.call('getEarnings', {})).account, 'ready');
    await setOutage(true);
    try {
      await master('adminMoneyRound');
      const stored = await h.findMaster('Earning', { guard: guard.pointer });
      assert.deepEqual(stored.map((e) => e.state), ['pending', 'pending']);
      assert.ok(stored.some((e) => e.payoutFailures >= 1), 'the failure is kept');
    } finally {
      await setOutage(false);
    }
    const rounds = [0, 1, 2, 3].map((n) => h.processApis[n % h.processApis.length].callRaw('adminMoneyRound', {}, h.master));
    for (const answer of await Promise.all(rounds)) assert.equal(answer.status, 200, JSON.stringify(answer.body));
    assert.deepEqual((await guard.call('getEarnings', {})).jobs.map((j) => j.state), ['paid', 'paid']);
    const transfers = await transfersTo(await accountOf(guard));
    assert.deepEqual(transfers.map((t) => t.amount).sort(), [3 * 55 * 75, 4 * 55 * 75].sort());
    assert.deepEqual(new Set(transfers.map((t) => t.metadata.event)), new Set(events.map((e) => e.objectId)));
  });

  it('opens the payout set-up at most 20 times an hour for a Guard', async () => {
    const guard = await h.makeGuard();
    const links = await Promise.all([...Array(20)].map(() => guard.call('payoutSetup', {})));
    assert.equal(new Set(links.map((l) => l.url)).size, 20, 'a fresh link each time');
    const refused = await guard.callRaw('payoutSetup', {});
    assert.deepEqual([refused.body.code, refused.body.error],
      [155, 'The payout set-up was opened too often in a short time; please try again in an hour.']);
    assert.equal((await h.findMaster('PayoutAccount', { guard: guard.pointer })).length, 1, 'one account however often');
  });

  it('counts a job in the total of its week at the event\'s place', async () => {
    const guard = await h.makeGuard();
    const event = await completedJob(client, [guard]);
    const { eventDate } = await h.getMaster('ClientEvent', event.objectId);
    const start = new Date(eventDate.iso).getTime();
    const at = async (now) => master('getEarnings', { guardId: guard.id, now });
    assert.deepEqual([(await at(start)).weekTotal, (await at(start)).weekTotalText], [4 * 55 * 75, '$165']);
    assert.equal((await at(start + 7 * DAY)).weekTotal, 0, 'a week later');
  });
});

describe('the week of an earning', () => {
  const LA = 'America/Los_Angeles';
  it('runs from Monday to Sunday in the event\'s zone', () => {
    const cases = [
      // [instant, zone, Monday of its week]
      ['2027-01-04T08:30:00Z', LA, '2027-01-04'],   // Monday 00:30 in Los Angeles
      ['2027-01-04T07:30:00Z', LA, '2026-12-28'],   // still Sunday there
      ['2027-01-04T07:30:00Z', 'UTC', '2027-01-04'],
      ['2027-01-10T23:59:00Z', 'UTC', '2027-01-04'],
      ['2027-03-15T06:30:00Z', LA, '2027-03-08'],   // Sunday evening after the change to daylight saving time
      ['2027-03-15T07:30:00Z', LA, '2027-03-15'],
    ];
    for (const [instant, zone, monday] of cases) assert.equal(weekStartOf(Date.parse(instant), zone), monday, `${instant} ${zone}`);
  });

  it('totals the earnings of the week of now only, each in its own zone', () => {
    const earning = (instant, zone, amount) => ({ startMs: Date.parse(instant), zone, amount });
    const now = Date.parse('2027-01-06T20:00:00Z');   // a Wednesday
    const earnings = [
      earning('2027-01-04T09:00:00Z', LA, 100),   // Monday there: counts
      earning('2027-01-04T07:00:00Z', LA, 20),    // Sunday there: the week before
      earning('2027-01-04T07:00:00Z', 'UTC', 3),  // Monday in UTC: counts
      earning('2027-01-11T08:00:00Z', LA, 4000),  // next Monday there
    ];
    assert.equal(weekTotal(earnings, now), 103);
    assert.equal(weekTotal([], now), 0);
  });
});

'use strict';
// The background round of the card holds: events coming within 6 days are
// authorised (lib/authorisation.js), completed and cancelled ones settled,
// failed settlements tried again (lib/charging.js), the Guards' earnings
// paid out (lib/payouts.js). One server process at a time goes round; each
// event is also settled, and each Guard paid, under its own lock.
const { exclusiveWork } = require('./exclusiveWork');
const { authoriseDueEvents } = require('./authorisation');
const { chargeCompletedEvents } = require('./charging');
const { payOutEarnings } = require('./payouts');

async function moneyRound({ now = Date.now() } = {}) {
  const authorised = await authoriseDueEvents({ now });
  const settled = await chargeCompletedEvents();
  const paidOut = await payOutEarnings();
  return { ...authorised, settled: settled.length, paidOut };
}

const { once: moneyRoundOnce, now: moneyRoundNow } = exclusiveWork('money-round', moneyRound);

module.exports = { moneyRound, moneyRoundOnce, moneyRoundNow };

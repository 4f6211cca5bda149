'use strict';
// Whose address a request carries: the balancer's entry is believed from
// the balancer only (the loopback, or its addresses for a host of several).
const { it } = require('node:test');
const assert = require('node:assert/strict');
const { trustBalancerHop, trustBalancerAt } = require('../lib/callerAddress');

it('believes the balancer\'s hop only from the balancer', () => {
  const atBalancer = trustBalancerAt(['10.77.1.1']);
  // [peer address, hop, on one machine, on a host behind 10.77.1.1]
  const cases = [
    ['127.0.0.1', 0, true, true],
    ['::1', 0, true, true],
    ['::ffff:127.0.0.1', 0, true, true],
    ['10.77.1.1', 0, false, true],
    ['::ffff:10.77.1.1', 0, false, true],
    ['10.77.1.2', 0, false, false],
    ['10.77.1.10', 0, false, false],
    ['10.77.1.1', 1, false, false],   // an entry the caller wrote
    ['127.0.0.1', 1, false, false],
  ];
  for (const [address, hop, local, host] of cases) {
    assert.equal(trustBalancerHop(address, hop), local, `${address} hop ${hop}, one machine`);
    assert.equal(atBalancer(address, hop), host, `${address} hop ${hop}, behind the balancer`);
  }
});

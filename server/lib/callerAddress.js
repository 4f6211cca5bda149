'use strict';
// Whom a request comes from. Behind the balancer a server process hears
// every caller from the balancer, and the balancer adds the caller's
// address as the last X-Forwarded-For entry. Only that one entry is
// believed, and only from the balancer: the loopback (where a process of
// several on one machine listens only) or, for a host of several, the
// balancer's own addresses (BALANCER_ADDRESSES). Entries before it are
// whatever the caller wrote and never count.
const LOOPBACK = /^(127\.\d+\.\d+\.\d+|::1|::ffff:127\.\d+\.\d+\.\d+)$/;

// Express's "trust proxy": hop 0 is the peer of the socket, hop 1 the
// balancer's entry. The peer is trusted when it is the loopback, nothing
// further, so req.ip is the balancer's entry (or the peer without one).
function trustBalancerHop(address, hop) {
  return hop === 0 && LOOPBACK.test(address);
}

// The same, believing also the balancer at one of `addresses` (IPv4 ones
// also as IPv6 maps them).
function trustBalancerAt(addresses) {
  const balancers = new Set(addresses);
  return (address, hop) => trustBalancerHop(address, hop)
    || (hop === 0 && balancers.has(address.replace(/^::ffff:(\d+\.\d+\.\d+\.\d+)$/, '$1')));
}

module.exports = { trustBalancerHop, trustBalancerAt };

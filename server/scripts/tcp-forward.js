#!/usr/bin/env node
'use strict';
// Forwards TCP connections: each LISTEN=TARGET pair (host:port each) takes
// connections on LISTEN and joins each to a new one to TARGET. The hosts
// test (three-hosts.sh) runs it inside a host's network namespace, so that
// the server there finds the database and the balancer on its loopback, as
// a host of the service finds them by address.
//
//   node tcp-forward.js 127.0.0.1:5432=10.77.1.1:5432 [...]
const net = require('net');

function address(text) {
  const at = text.lastIndexOf(':');
  const port = Number(text.slice(at + 1));
  if (at <= 0 || !Number.isInteger(port) || port <= 0 || port > 65535) throw new Error(`not host:port: ${text}`);
  return { host: text.slice(0, at), port };
}

const pairs = process.argv.slice(2).map((pair) => {
  const [listen, target] = pair.split('=');
  if (!listen || !target) throw new Error(`not LISTEN=TARGET: ${pair}`);
  return { listen: address(listen), target: address(target) };
});
if (!pairs.length) {
  console.error('usage: tcp-forward.js LISTEN_HOST:PORT=TARGET_HOST:PORT ...');
  process.exit(2);
}

for (const { listen, target } of pairs) {
  const server = net.createServer((incoming) => {
    const outgoing = net.connect(target.port, target.host);
    incoming.pipe(outgoing);
    outgoing.pipe(incoming);
    const close = () => { incoming.destroy(); outgoing.destroy(); };
    incoming.on('error', close);
    outgoing.on('error', close);
    incoming.on('close', close);
    outgoing.on('close', close);
  });
  server.listen(listen.port, listen.host);
}
process.on('SIGTERM', () => process.exit(0));

// An HTTPS front for the local backend, so that a phone on the same network
// can open the web app in a secure context (its service worker and Web
// Crypto need one): every request is passed on as it is to the backend's
// own port on this machine. The certificate's authority is also served, at
// /local-ca.crt, for the phone to trust.
//   node https-front.js LISTEN_PORT BACKEND_PORT KEY CERT CA_CERT
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const https = require('node:https');

const [listenPort, backendPort, keyFile, certFile, caFile] = process.argv.slice(2);
if (!caFile) {
  console.error('usage: node https-front.js LISTEN_PORT BACKEND_PORT KEY CERT CA_CERT');
  process.exit(2);
}
const backend = { host: '127.0.0.1', port: Number(backendPort) };

const server = https.createServer({ key: fs.readFileSync(keyFile), cert: fs.readFileSync(certFile) }, (req, res) => {
  if (req.method === 'GET' && req.url === '/local-ca.crt') {
    res.writeHead(200, { 'Content-Type': 'application/x-x509-ca-cert' });
    res.end(fs.readFileSync(caFile));
    return;
  }
  const onward = http.request({ ...backend, method: req.method, path: req.url,
                                headers: { ...req.headers, 'x-forwarded-proto': 'https' } }, (answer) => {
    res.writeHead(answer.statusCode, answer.statusMessage, answer.rawHeaders);
    answer.pipe(res);
  });
  onward.on('error', () => {
    if (!res.headersSent) res.writeHead(502, { 'Content-Type': 'text/plain' });
    res.end('the local backend does not answer\n');
  });
  req.pipe(onward);
});

server.on('clientError', (error, socket) => socket.destroy());
server.listen(Number(listenPort), '0.0.0.0', () => console.log(`https front on port ${listenPort}`));
const stop = () => {
  server.close(() => process.exit(0));
  server.closeAllConnections();
  setTimeout(() => process.exit(0), 2000).unref();
};
process.on('SIGTERM', stop);
process.on('SIGINT', stop);

'use strict';
// Express middleware that tells each response's own time on the server in
// a Server-Timing header ("app;dur=<ms>": from the request's arrival to its
// headers going out), so a client can tell its own cost from the server's.
function serverTiming() {
  return (req, res, next) => {
    const started = process.hrtime.bigint();
    const writeHead = res.writeHead;
    res.writeHead = function timedWriteHead(...args) {
      if (!res.headersSent) {
        const ms = Number(process.hrtime.bigint() - started) / 1e6;
        res.setHeader('Server-Timing', `app;dur=${ms.toFixed(3)}`);
      }
      return writeHead.apply(this, args);
    };
    next();
  };
}

module.exports = { serverTiming };

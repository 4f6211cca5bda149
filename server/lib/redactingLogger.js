'use strict';
// Parse Server's logger with every message and its details passed through
// redact() first, at every level: no card number, security code, password
// or token reaches its log files or the console.
const { WinstonLoggerAdapter } = require('parse-server/lib/Adapters/Logger/WinstonLoggerAdapter');
const { redact } = require('./redact');

class RedactingLoggerAdapter extends WinstonLoggerAdapter {
  log(level, ...args) {
    return super.log(level, ...args.map((arg) => redact(arg)));
  }
}

// The process's own console output goes the same way.
function redactConsole(target = console) {
  for (const method of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = target[method].bind(target);
    target[method] = (...args) => original(...args.map((arg) => redact(arg)));
  }
}

module.exports = { RedactingLoggerAdapter, redactConsole };

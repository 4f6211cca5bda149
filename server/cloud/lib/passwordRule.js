'use strict';
// The app's password rule, held by the server too: at least 8 bytes.
const MIN_BYTES = 8;
const PASSWORD_RULE_TEXT = 'Password needs to be at least 8 characters in length';

function passwordRuleMet(password) {
  return typeof password === 'string' && Buffer.byteLength(password, 'utf8') >= MIN_BYTES;
}

module.exports = { passwordRuleMet, PASSWORD_RULE_TEXT, MIN_BYTES };

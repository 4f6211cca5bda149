'use strict';
// Takes the secrets out of what goes into a log: the values of fields that
// carry a card number, a security code, a password, a token, a key or an
// event's arrival code (in
// objects, in JSON text and in query strings), and anything that looks
// like a card number (13 to 19 digits passing the Luhn check) wherever it
// stands.
const SECRET_FIELDS = new Set([
  'cardnum', 'cardcvc', 'cvc', 'number', 'password', 'newpassword', 'oldpassword',
  'sessiontoken', '_session_token', 'x-parse-session-token', 'x-parse-master-key',
  'x-parse-rest-api-key', 'x-parse-javascript-key', 'x-parse-client-key', 'x-parse-maintenance-key',
  '_sessiontoken', '_masterkey', '_javascriptkey', '_clientkey', 'masterkey', 'restapikey',
  'token', 'authdata', '_hashed_password', '_perishable_token', '_email_verify_token',
  'devicetoken', 'x-relay-key', 'authorization', 'cookie', 'arrivalcode',
]);
const REDACTED = '[redacted]';

function isSecretField(name) {
  return SECRET_FIELDS.has(String(name).toLowerCase());
}

const { luhnValid } = require('./cards/cardRules');

// 13 to 19 digits, maybe in groups split by blanks or dashes.
const CARD_LIKE = /(?<![\d])\d(?:[ -]?\d){12,18}(?![\d])/g;

function redactText(text) {
  let out = String(text);
  // "field": "value" and "field": 123 in JSON (escaped quotes included).
  out = out.replace(/("([A-Za-z_-]+)"\s*:\s*)("(?:[^"\\]|\\.)*"|-?[\d.eE+-]+)/g,
    (whole, head, name) => (isSecretField(name) ? `${head}"${REDACTED}"` : whole));
  // The same with escaped quotes, as in JSON inside a JSON string.
  out = out.replace(/(\\"([A-Za-z_-]+)\\"\s*:\s*)(\\"(?:[^"\\]|\\[^"])*\\"|-?[\d.eE+-]+)/g,
    (whole, head, name) => (isSecretField(name) ? `${head}\\"${REDACTED}\\"` : whole));
  // field=value in query strings and form bodies.
  out = out.replace(/([?&;\s]([A-Za-z_-]+)=)([^&\s"']*)/g,
    (whole, head, name) => (isSecretField(name) ? `${head}${REDACTED}` : whole));
  return out.replace(CARD_LIKE, (digits) => (luhnValid(digits.replace(/\D/g, '')) ? REDACTED : digits));
}

function redact(value, depth = 0) {
  if (typeof value === 'string') return redactText(value);
  if (value === null || typeof value !== 'object' || depth > 8) return value;
  if (value instanceof Error) {
    const copy = new Error(redactText(value.message));
    copy.name = value.name;
    if (value.code !== undefined) copy.code = value.code;
    if (value.stack) copy.stack = redactText(value.stack);
    return copy;
  }
  if (Buffer.isBuffer(value)) return '[binary]';
  if (Array.isArray(value)) return value.map((entry) => redact(entry, depth + 1));
  const copy = {};
  for (const [key, entry] of Object.entries(value)) {
    copy[key] = isSecretField(key) ? REDACTED : redact(entry, depth + 1);
  }
  return copy;
}

module.exports = { redact, redactText, isSecretField, REDACTED };

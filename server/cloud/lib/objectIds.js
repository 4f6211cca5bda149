'use strict';
// New object ids as Parse makes them (10 letters and digits), many from one
// call for random bytes instead of one call each.
const crypto = require('crypto');

const CHARS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
const SIZE = 10;

function objectIds(count) {
  const bytes = crypto.randomBytes(count * SIZE);
  const ids = new Array(count);
  for (let i = 0; i < count; i += 1) {
    let id = '';
    for (let j = i * SIZE; j < (i + 1) * SIZE; j += 1) id += CHARS[bytes[j] % CHARS.length];
    ids[i] = id;
  }
  return ids;
}

module.exports = { objectIds };

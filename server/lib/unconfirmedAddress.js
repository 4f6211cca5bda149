'use strict';
// Whether a mail's recipient is an account whose e-mail address has not
// been confirmed (through the link of its verification mail). Addresses
// that are no account's (the support box) are not held.
function unconfirmedAddress(sql) {
  return async ({ to }) => {
    const address = String(to || '').trim().toLowerCase();
    if (!address) return false;
    const { rows } = await sql.query(
      `SELECT "emailVerified" FROM "_User" WHERE "email" = $1 OR "username" = $1 LIMIT 5`, [address]);
    return rows.length > 0 && rows.some((row) => row.emailVerified !== true);
  };
}

module.exports = { unconfirmedAddress };

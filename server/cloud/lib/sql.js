'use strict';
// Plain SQL on the server's own pool (runtime.sql), for the few requests
// where a Parse query would read far more than it needs. Values are always
// passed as parameters ($1, $2, ...), never written into the text.
const runtime = require('../../lib/runtime');

function pool() {
  if (!runtime.sql) throw new Error('the database connection is not available');
  return runtime.sql;
}

// The rows of a statement.
async function rows(text, values = []) {
  return (await pool().query(text, values)).rows;
}

module.exports = { rows };

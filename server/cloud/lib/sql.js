'use strict';
// Plain SQL on Parse Server's own database connection, for the few requests
// where a Parse query would read far more than it needs. Values are always
// passed as parameters ($1, $2, ...), never written into the text.
const Config = require('parse-server/lib/Config');

function connection() {
  const adapter = Config.get(Parse.applicationId).database.adapter;
  if (!adapter || !adapter._client) throw new Error('the database connection is not available');
  return adapter._client;
}

// The rows of a statement.
function rows(text, values = []) {
  return connection().any(text, values);
}

module.exports = { rows };

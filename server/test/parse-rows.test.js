'use strict';
// Records read straight from Parse's tables are the records its REST API
// gives, for the version of Parse Server installed.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Pool } = require('pg');
const h = require('../testing/helpers');
const { databaseURI } = require('../lib/runtime');
const parseRows = require('../cloud/lib/parseRows');

let db;

before(() => {
  db = new Pool({ connectionString: databaseURI(h.settings), max: 2 });
});
after(async () => {
  await h.cleanup();
  await db.end();
});

describe('the rows of Parse\'s tables', () => {
  it('were checked against the Parse Server installed', () => {
    const installed = require('parse-server/package.json').version;
    assert.equal(installed, parseRows.CHECKED_WITH,
      `Parse Server ${installed} is installed; the row encoding of cloud/lib/parseRows.js was checked against `
      + `${parseRows.CHECKED_WITH}: check its tables, columns and encodings against the new version, then raise CHECKED_WITH`);
  });

  it('read as the REST API answers the master key: dates, pointers, points, lists and the ACL', async () => {
    const client = await h.makeClient('rows', { card: false });
    const id = await h.storeEvent(client, {
      start: Date.UTC(2030, 5, 1, 18), offeredAt: h.date(Date.UTC(2030, 4, 1)), language: ['English', 'Spanish'],
      ACL: { [client.id]: { read: true, write: true }, '*': { read: true } },
    });
    const [fields, { rows: [row] }, answer] = await Promise.all([
      parseRows.fieldsOf(db, 'ClientEvent'),
      db.query('SELECT * FROM "ClientEvent" WHERE "objectId" = $1', [id]),
      h.getMaster('ClientEvent', id),
    ]);
    assert.deepEqual(parseRows.restRecord(row, fields), answer);
  });

  it('leave a record with a kind of field they do not write to Parse', () => {
    const fields = { objectId: { type: 'String' }, picture: { type: 'File' } };
    assert.equal(parseRows.restRecord({ objectId: 'a1', picture: 'x.png' }, fields), null);
  });

  it('refuse a class Parse does not know', async () => {
    await assert.rejects(parseRows.fieldsOf(db, 'NoSuchClass'), /no class NoSuchClass/);
  });
});

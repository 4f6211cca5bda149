'use strict';
// How Parse Server keeps a class in PostgreSQL, for the readers that take
// records straight from the tables: a table per class named after it, a
// column per field, pointers as the target's objectId, points as `point`
// (x = longitude, y = latitude), the ACL as the columns _rperm and _wperm,
// and each class's fields in the table _SCHEMA. This is not Parse's public
// interface: CHECKED_WITH names the version it was checked against, and the
// tests fail when another one is installed (test/parse-rows.test.js).

const CHECKED_WITH = '9.10.0';

// The fields of a class as Parse's schema keeps them (name -> { type,
// targetClass }); `db`: anything with query(text, values).
async function fieldsOf(db, className) {
  const { rows } = await db.query('SELECT "schema" FROM "_SCHEMA" WHERE "className" = $1', [className]);
  if (!rows.length) throw new Error(`no class ${className} in the schema`);
  return rows[0].schema.fields;
}

// The ACL of the permission columns, as the REST API gives it (undefined
// when the row has none).
function aclOf(row) {
  if (!row._rperm && !row._wperm) return undefined;
  const acl = {};
  for (const id of row._rperm || []) acl[id] = { read: true };
  for (const id of row._wperm || []) acl[id] = { ...acl[id], write: true };
  return acl;
}

// A row of the class's table as the REST API gives the record to the
// master key: null fields left out, dates, pointers and points as Parse
// encodes them, the ACL from the permission columns; null for a row with a
// kind of field this reader does not write (a file, a polygon, ...).
function restRecord(row, fields) {
  const record = {};
  for (const [name, value] of Object.entries(row)) {
    if (value === null || value === undefined || name.startsWith('_')) continue;
    const type = fields[name]?.type;
    if (name === 'createdAt' || name === 'updatedAt') record[name] = value.toISOString();
    else if (type === 'Date') record[name] = { __type: 'Date', iso: value.toISOString() };
    else if (type === 'Pointer') record[name] = { objectId: value, __type: 'Pointer', className: fields[name].targetClass };
    else if (type === 'GeoPoint') record[name] = { __type: 'GeoPoint', latitude: value.y, longitude: value.x };
    else if (type === 'Number' || type === 'String' || type === 'Boolean' || type === 'Array' || type === 'Object'
      || name === 'objectId') record[name] = value;
    else return null;
  }
  const acl = aclOf(row);
  if (acl) record.ACL = acl;
  return record;
}

module.exports = { CHECKED_WITH, aclOf, fieldsOf, restRecord };

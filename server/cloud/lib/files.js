'use strict';
// Files referenced by name only ({ __type: "File", name }) are valid in a
// write, but an object holding such a file cannot be encoded again, which a
// beforeSave trigger does (and that failure takes the process down). Every
// beforeSave trigger therefore first gives such files, wherever they sit in
// the object, the address the files adapter serves them at.
const runtime = require('../../lib/runtime');

// (At the public address: with several server processes, Parse.serverURL
// is this process's own.)
function fileUrl(name) {
  const base = runtime.settings?.PARSE_SERVER_URL || Parse.serverURL;
  return `${base.replace(/\/$/, '')}/files/${Parse.applicationId}/${encodeURIComponent(name)}`;
}

// Answers value with url-less files replaced, or value itself when it has none.
function withUrls(value) {
  if (value instanceof Parse.File) {
    if (value.url()) return value;
    // (A file without a name gets an address too, so that the rules can
    // refuse it and the refusal be logged.)
    const name = value.name() || '';
    return Parse.File.fromJSON({ __type: 'File', name, url: fileUrl(name) });
  }
  if (Array.isArray(value)) {
    const mapped = value.map(withUrls);
    return mapped.some((entry, i) => entry !== value[i]) ? mapped : value;
  }
  if (value && typeof value === 'object' && Object.getPrototypeOf(value) === Object.prototype) {
    let changed = false;
    const mapped = {};
    for (const [key, entry] of Object.entries(value)) {
      mapped[key] = withUrls(entry);
      changed = changed || mapped[key] !== entry;
    }
    return changed ? mapped : value;
  }
  return value;
}

function giveFilesUrls(object) {
  for (const [key, value] of Object.entries(object.attributes)) {
    const fixed = withUrls(value);
    if (fixed !== value) object.set(key, fixed);
  }
}

module.exports = { giveFilesUrls, fileUrl };

'use strict';
// The filesystem files adapter, kept in one absolute folder. The stock
// adapter places its folder relative to the process's working directory;
// here it is pinned to the backend's state folder whatever that is.
const fs = require('fs');
const FileSystemAdapter = require('@parse/fs-files-adapter');

function StateFilesAdapter(directory) {
  fs.mkdirSync(directory, { recursive: true });
  this._absoluteDir = directory;
  FileSystemAdapter.call(this, {});
}
StateFilesAdapter.prototype = Object.create(FileSystemAdapter.prototype);
StateFilesAdapter.prototype.constructor = StateFilesAdapter;
StateFilesAdapter.prototype._getApplicationDir = function getApplicationDir() {
  return this._absoluteDir;
};

module.exports = { StateFilesAdapter };

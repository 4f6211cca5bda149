// Writes the table of image sizes of a resources folder as JSON
// ({"gfx/a.png": [width, height], ...}): the web device knows an image's size
// by it without downloading the image.
//   node image-sizes.js RESOURCES OUT.json
'use strict';
const fs = require('fs');
const path = require('path');

function pngSize(bytes) {
  if (bytes.length < 24 || bytes.toString('latin1', 12, 16) !== 'IHDR') return null;
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

function jpegSize(bytes) {
  let at = 2;
  while (at + 9 < bytes.length) {
    if (bytes[at] !== 0xff) return null;
    const marker = bytes[at + 1];
    if (marker === 0xff) { at += 1; continue; }
    const length = bytes.readUInt16BE(at + 2);
    const startOfFrame = marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker);
    if (startOfFrame) return [bytes.readUInt16BE(at + 7), bytes.readUInt16BE(at + 5)];
    at += 2 + length;
  }
  return null;
}

function sizeOf(file) {
  const bytes = fs.readFileSync(file);
  if (bytes[0] === 0x89 && bytes[1] === 0x50) return pngSize(bytes);
  if (bytes[0] === 0xff && bytes[1] === 0xd8) return jpegSize(bytes);
  return null;
}

const [root, out] = process.argv.slice(2);
const table = {};
(function walk(folder) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) { walk(full); continue; }
    if (!/\.(png|jpe?g)$/i.test(entry.name)) continue;
    const size = sizeOf(full);
    if (size) table[path.relative(root, full).split(path.sep).join('/')] = size;
  }
})(root);
fs.writeFileSync(out, JSON.stringify(table) + '\n');

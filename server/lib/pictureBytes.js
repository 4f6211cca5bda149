'use strict';
// Whether a file's bytes are the picture its name says: a JPEG starts with
// FF D8 FF, a PNG with its eight-byte signature.
const SIGNATURES = {
  jpg: Buffer.from([0xff, 0xd8, 0xff]),
  jpeg: Buffer.from([0xff, 0xd8, 0xff]),
  png: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
};

function extensionOf(name) {
  const match = /\.([a-z0-9]+)$/i.exec(String(name || ''));
  return match ? match[1].toLowerCase() : '';
}

function isPictureNamed(name, bytes) {
  const signature = SIGNATURES[extensionOf(name)];
  return Boolean(signature && Buffer.isBuffer(bytes) && bytes.length > signature.length
    && bytes.subarray(0, signature.length).equals(signature));
}

module.exports = { isPictureNamed };

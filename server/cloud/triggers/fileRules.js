'use strict';
// Uploaded files: pictures only, recorded with their uploader. A user
// uploads at most UPLOADS_PER_HOUR files an hour; the files adapter
// (lib/filesAdapter.js) checks that the bytes are the picture the name
// says and holds each user's quota. A download is open to anyone only for
// the public pictures (a profile picture, a promotion's picture); any other
// file, a guard's credentials above all, only to the user who uploaded it
// (with its session) and to the administration. Files go out as
// attachments the browser does not sniff.
const runtime = require('../../lib/runtime');
const { forbidden } = require('../lib/failure');
const { limited, limitsOn } = require('../lib/limits');
const { recordUpload, uploaderOf } = require('../lib/storedFiles');

const PICTURE = /\.(jpe?g|png)$/i;
const HOUR = 3600;
const UPLOADS_TEXT = 'Too many uploads in a short time; please try again in an hour.';

function uploadsPerHour() {
  const value = Number(runtime.settings?.UPLOADS_PER_HOUR);
  return Number.isInteger(value) && value > 0 ? value : 30;
}

Parse.Cloud.beforeSave(Parse.File, async (request) => {
  const metadata = { ...(request.file.metadata() || {}) };
  delete metadata.uploader;
  request.file.setMetadata(metadata);
  if (request.master) return;
  if (!request.user) throw forbidden('Sign in first.');
  if (!PICTURE.test(request.file.name())) throw forbidden('Only JPEG and PNG pictures can be uploaded.');
  if (limitsOn() && !(await runtime.rateLimits.hit(`upload:${request.user.id}`, { limit: uploadsPerHour(), windowSeconds: HOUR }))) {
    throw limited(UPLOADS_TEXT);
  }
  // The adapter judges the bytes and the quota of this uploader.
  request.file.addMetadata('uploader', request.user.id);
});

Parse.Cloud.afterSave(Parse.File, async (request) => {
  if (request.user) await recordUpload(request.file.name(), request.user.id);
});

// A file column holds the stored file's name.
async function isPublicPicture(name) {
  const { rows } = await runtime.sql.query(
    'SELECT EXISTS (SELECT 1 FROM "_User" WHERE "userPhoto" = $1) OR EXISTS (SELECT 1 FROM "promotions" WHERE "promoimage" = $1) AS public',
    [name]);
  return rows[0].public;
}

Parse.Cloud.beforeFind(Parse.File, async (request) => {
  if (request.master) return;
  const name = request.file.name();
  if (!PICTURE.test(name)) throw forbidden('This file is not available.');
  if (await isPublicPicture(name)) return;
  const uploader = await uploaderOf(name);
  if (!uploader || uploader !== request.user?.id) throw forbidden('This file is private.');
});

Parse.Cloud.afterFind(Parse.File, (request) => {
  request.forceDownload = true;
  request.responseHeaders = {
    ...request.responseHeaders,
    'X-Content-Type-Options': 'nosniff',
    'Content-Security-Policy': "default-src 'none'; sandbox",
    'Cache-Control': 'private, no-store',
  };
});

'use strict';
// Serves the offline stand-in of the maps JavaScript library
// (mapLibrary/library.js) at /maps-library/maps/api/js, the path the
// service-area page asks its library base for, so that page draws without
// internet. A development stand-in: MAPS_LIBRARY_URL points the app at the
// real library instead.
const fs = require('fs');
const path = require('path');
const express = require('express');

const SCRIPT = fs.readFileSync(path.join(__dirname, 'mapLibrary', 'library.js'), 'utf8');

function router() {
  const r = express.Router();
  // The page's query (language, and a key when one is set) changes nothing.
  r.get('/maps/api/js', (req, res) => {
    res.set({
      'Content-Type': 'text/javascript; charset=utf-8',
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
      'Access-Control-Allow-Origin': '*',
    });
    res.send(SCRIPT);
  });
  r.use((req, res) => res.status(404).type('text/plain').send('Not found'));
  return r;
}

module.exports = { router, SCRIPT };

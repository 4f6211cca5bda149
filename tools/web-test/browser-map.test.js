// The web device's map (platform/web/browser_map.js) in Node, without a
// page: its projection there and back, a finger's pan, and a pinch that
// keeps the place between the fingers under them.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

function loadMap() {
  const library = {};
  const context = { LibraryManager: { library }, mergeInto: (into, functions) => Object.assign(into, functions), Math };
  vm.runInNewContext(fs.readFileSync(path.join(__dirname, '..', '..', 'platform', 'web', 'browser_map.js'), 'utf8'),
                     context);
  // Emscripten puts it in the module's scope, where its own methods find it.
  context.browserMap = library.$browserMap;
  return library.$browserMap;
}

const browserMap = loadMap();
const close = (actual, expected, tolerance, what) =>
  assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual} vs ${expected}`);

// A map of 280 x 280 CSS pixels at a place and zoom.
const mapAt = (lat, lon, zoom) => ({ element: { clientWidth: 280, clientHeight: 280 }, lat, lon, zoom });

// The place drawn at a point of the element.
function placeUnder(map, x, y) {
  const c = browserMap.world(map.lat, map.lon, map.zoom);
  return browserMap.place({ x: c.x + x - 140, y: c.y + y - 140 }, map.zoom);
}

test('a place goes to world pixels and back, across zooms, the date line and the poles\' limit', () => {
  const cases = [[34.0537, -118.2428, 15], [-33.8688, 151.2093, 9.5], [0, 179.9999, 3], [85.05, -180, 19]];
  for (const [lat, lon, zoom] of cases) {
    const back = browserMap.place(browserMap.world(lat, lon, zoom), zoom);
    close(back.lat, lat, 1e-9, `latitude at ${zoom}`);
    close(back.lon, lon, 1e-9, `longitude at ${zoom}`);
  }
  // Beyond Web Mercator's edge a latitude is drawn at the edge.
  close(browserMap.world(89.9, 0, 0).y, 0, 1e-6, 'the top edge');
  // Dragged past the date line, the longitude wraps.
  const map = mapAt(0, 179.999, 15);
  browserMap.pan(map, -100, 0);
  assert.ok(map.lon < -179.99, `wrapped to ${map.lon}`);
});

test('a finger\'s pan moves the map with it: the place under the finger stays under it', () => {
  const map = mapAt(34.0537, -118.2428, 15);
  const under = placeUnder(map, 100, 60);
  browserMap.pan(map, 40, -25);
  const now = placeUnder(map, 140, 35);
  close(now.lat, under.lat, 1e-9, 'latitude');
  close(now.lon, under.lon, 1e-9, 'longitude');
});

test('a pinch zooms about the point between the fingers, within the zooms the map has', () => {
  for (const [steps, x, y] of [[1, 140, 140], [1.5, 40, 220], [-2, 250, 30]]) {
    const map = mapAt(34.0537, -118.2428, 15);
    const under = placeUnder(map, x, y);
    browserMap.zoomAbout(map, steps, x, y);
    close(map.zoom, 15 + steps, 1e-12, 'zoom');
    const now = placeUnder(map, x, y);
    close(now.lat, under.lat, 1e-9, `latitude under (${x}, ${y})`);
    close(now.lon, under.lon, 1e-9, `longitude under (${x}, ${y})`);
  }
  const map = mapAt(34.05, -118.24, 18.5);
  browserMap.zoomAbout(map, 3, 140, 140);
  assert.strictEqual(map.zoom, browserMap.MAX_ZOOM);
  browserMap.zoomAbout(map, -30, 140, 140);
  assert.strictEqual(map.zoom, browserMap.MIN_ZOOM);
});

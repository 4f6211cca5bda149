'use strict';
// The offline stand-in of the maps library, as the service-area page loads
// it from the running server, run with the page's own script on a canvas
// that records what is drawn.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const vm = require('node:vm');
const settings = require('../lib/settings').read();

const base = settings.MAPS_LIBRARY_URL;

// The page's script as the app writes it (with the styles when the styled
// map is asked for): centre, zoom, options, one rectangle per fence.
function pageScript({ styled = false, zoom = 9, fences }) {
  let s = 'function initialize() {\n  var options = {\n'
    + '    center: new google.maps.LatLng(34.042003, -118.24858),\n'
    + `    zoom: ${zoom},\n    disableDoubleClickZoom: !true,\n    scrollwheel: true,\n    draggable: true,\n`
    + '    disableDefaultUI: true,\n    zoomControl: !true,\n    mapTypeId: google.maps.MapTypeId["ROADMAP"]\n  };\n'
    + '  var map = new google.maps.Map(document.getElementById("map_canvas"), options);\n';
  if (styled) {
    s += '  var styles = [\n    { stylers: [ { saturation: -80 } ] },\n'
      + '    { featureType: "road", elementType: "geometry", stylers: [ { hue: "#00ffee" }, { saturation: 50 } ] },\n'
      + '    { featureType: "poi.business", elementType: "labels", stylers: [ { visibility: "off" } ] }\n  ];\n'
      + '  var styled = new google.maps.StyledMapType(styles, { name: "Styled Map" });\n'
      + '  map.mapTypes.set("map_style", styled);\n  map.setMapTypeId("map_style");\n';
  }
  for (const [south, west, north, east] of fences) {
    s += '  new google.maps.Rectangle({ strokeColor: "#FF0000", strokeOpacity: 0.8, strokeWeight: 2, '
      + 'fillColor: "#FF0000", fillOpacity: 0.35, map: map, bounds: new google.maps.LatLngBounds('
      + `new google.maps.LatLng(${south},${west}), new google.maps.LatLng(${north},${east})) });\n`;
  }
  return `${s}}\ninitialize();\n`;
}

// A page of one 280 x 280 element; the canvas keeps the drawing of its last
// frame: { fills: [{ style, alpha, rect }], strokes: [...] }.
function runPage(library, script) {
  const frames = [];
  const element = {
    id: 'map_canvas', clientWidth: 280, clientHeight: 280, children: [],
    appendChild(child) { this.children.push(child); },
  };
  function canvas() {
    let frame = null;
    const context = {
      fillStyle: '#000000', strokeStyle: '#000000', globalAlpha: 1, lineWidth: 1, font: '',
      setTransform() { frame = { fills: [], strokes: [] }; frames.push(frame); },
      fillRect(x, y, w, h) { frame.fills.push({ style: this.fillStyle, alpha: this.globalAlpha, rect: [x, y, w, h] }); },
      strokeRect(x, y, w, h) {
        frame.strokes.push({ style: this.strokeStyle, alpha: this.globalAlpha, width: this.lineWidth, rect: [x, y, w, h] });
      },
      fillText() {},
    };
    return { style: {}, width: 0, height: 0, getContext: () => context, addEventListener() {} };
  }
  const window = { devicePixelRatio: 2, addEventListener() {} };
  const document = {
    createElement: (tag) => (tag === 'canvas' ? canvas() : null),
    getElementById: (id) => (id === 'map_canvas' ? element : null),
  };
  window.document = document;
  const context = vm.createContext({ window, document });
  vm.runInContext(library, context);
  vm.runInContext('var google = window.google;', context);
  vm.runInContext(script, context);
  assert.equal(element.children.length, 1, 'one canvas in the map element');
  assert.equal(element.children[0].width, 560, 'the canvas has the device pixels');
  return frames[frames.length - 1];
}

async function library() {
  const response = await fetch(`${base}/maps/api/js?sensor=true&language=`);
  assert.equal(response.status, 200);
  assert.match(response.headers.get('content-type'), /^text\/javascript/);
  return response.text();
}

const close = (actual, expected, tolerance, what) => assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual} vs ${expected}`);

describe('maps library stand-in', () => {
  it('is what the app is told to load, with the key of the settings', async () => {
    const response = await fetch(`${settings.PARSE_SERVER_URL}/config`, {
      headers: { 'X-Parse-Application-Id': settings.PARSE_APP_ID, 'X-Parse-REST-API-Key': settings.PARSE_REST_KEY },
    });
    const { params } = await response.json();
    assert.equal(params.mapsLibraryUrl, settings.MAPS_LIBRARY_URL);
    assert.equal(params.mapsApiKey, settings.MAPS_API_KEY);
  });

  it('answers 404 for anything but the library', async () => {
    for (const path of ['/maps/api', '/maps/api/js/x', '/other']) {
      assert.equal((await fetch(`${base}${path}`)).status, 404, path);
    }
  });

  it('draws the background, then each rectangle filled and stroked in its colours, where its corners lie', async () => {
    const fences = [
      // Centred on the map: 0.7 degrees of longitude are 0.7 * 256 * 2^9 / 360 pixels.
      [33.792003, -118.59858, 34.292003, -117.89858],
      [33.72, -118.43, 33.94, -118.06],
    ];
    const frame = runPage(await library(), pageScript({ fences }));
    const [background, ...fills] = frame.fills;
    assert.deepEqual(background, { style: '#e5e3df', alpha: 1, rect: [0, 0, 280, 280] });
    assert.equal(fills.length, 2);
    assert.equal(frame.strokes.length, 2);
    for (let i = 0; i < 2; i += 1) {
      assert.equal(fills[i].style, '#FF0000');
      assert.equal(fills[i].alpha, 0.35);
      assert.deepEqual({ ...frame.strokes[i], rect: fills[i].rect }, { style: '#FF0000', alpha: 0.8, width: 2, rect: fills[i].rect });
      assert.deepEqual(frame.strokes[i].rect, fills[i].rect);
    }
    const [x, y, w, h] = fills[0].rect;
    const width = (0.7 * 256 * 512) / 360;
    close(x, 140 - width / 2, 0.01, 'left');
    close(w, width, 0.01, 'width');
    // Mercator: half a degree of latitude is taller than at the equator.
    close(h, (0.5 * 256 * 512) / 360 / Math.cos((34.042 * Math.PI) / 180), 1, 'height');
    assert.ok(y < 140 && y + h > 140, 'the centre inside');
    // The second one south-east of the centre, inside the first.
    const [x2, y2, w2, h2] = fills[1].rect;
    assert.ok(x2 > x && x2 + w2 < x + w && y2 > 140 && y2 + h2 > y + h, JSON.stringify(fills[1].rect));
  });

  it('draws twice as large one zoom level in', async () => {
    const fences = [[33.9, -118.3, 34.1, -118.2]];
    const lib = await library();
    const [, at9] = runPage(lib, pageScript({ fences, zoom: 9 })).fills;
    const [, at10] = runPage(lib, pageScript({ fences, zoom: 10 })).fills;
    close(at10.rect[2], 2 * at9.rect[2], 1e-6, 'width');
    close(at10.rect[3], 2 * at9.rect[3], 1e-6, 'height');
    close(at10.rect[0] - 140, 2 * (at9.rect[0] - 140), 1e-6, 'offset from the centre');
  });

  it('paints the styled map\'s background grey (saturation -80 for all features)', async () => {
    const frame = runPage(await library(), pageScript({ styled: true, fences: [] }));
    const { style } = frame.fills[0];
    const [r, g, b] = [1, 3, 5].map((i) => parseInt(style.slice(i, i + 2), 16));
    assert.notEqual(style, '#e5e3df');
    // A fifth of the land's spread of channels (0xe5 - 0xdf) is left.
    assert.ok(Math.max(r, g, b) - Math.min(r, g, b) <= 2, `${style} is nearly grey`);
    close((r + g + b) / 3, (0xe5 + 0xe3 + 0xdf) / 3, 2, 'as light as the land');
  });
});

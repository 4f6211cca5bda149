'use strict';
// The offline address look-up at /geocode, as the desktop device calls it
// (Nominatim's search and reverse, format jsonv2), against the running server.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const settings = require('../lib/settings').read();

const base = settings.GEOCODER_URL;

async function get(path, params) {
  const response = await fetch(`${base}/${path}?${new URLSearchParams(params)}`, {
    headers: { 'User-Agent': 'guardapp-test', Accept: 'application/json' },
  });
  return { status: response.status, body: await response.json() };
}

const near = (value, expected, tolerance = 0.05) => Math.abs(Number(value) - expected) <= tolerance;

describe('geocoder search', () => {
  // [query, first answer's address (exact subset), lat, lon]
  const found = [
    ['90012', { postcode: '90012', city: 'Los Angeles', state: 'California', 'ISO3166-2-lvl4': 'US-CA', county: 'Los Angeles County' }, 34.06, -118.24],
    ['Santa Monica, CA', { city: 'Santa Monica', 'ISO3166-2-lvl4': 'US-CA', country: 'United States' }, 34.02, -118.49],
    ['Pasadena', { city: 'Pasadena', 'ISO3166-2-lvl4': 'US-CA' }, 34.15, -118.14],
    ['1200 Main St, Los Angeles, CA 90012', { house_number: '1200', road: 'Main St', city: 'Los Angeles', postcode: '90012' }, 34.06, -118.24],
    ['742 Ocean Ave Santa Monica California USA', { house_number: '742', road: 'Ocean Ave', city: 'Santa Monica' }, 34.02, -118.49],
    ['Pasadena, TX', { city: 'Pasadena', 'ISO3166-2-lvl4': 'US-TX', state: 'Texas' }, 29.66, -95.15],
  ];
  for (const [q, expected, lat, lon] of found) {
    it(`finds "${q}"`, async () => {
      const { status, body } = await get('search', { q, format: 'jsonv2', addressdetails: 1, limit: 1 });
      assert.equal(status, 200);
      assert.ok(Array.isArray(body) && body.length === 1, JSON.stringify(body));
      const [place] = body;
      assert.equal(typeof place.lat, 'string');
      assert.equal(typeof place.lon, 'string');
      assert.ok(near(place.lat, lat, 0.1) && near(place.lon, lon, 0.1), `${place.lat},${place.lon}`);
      for (const [key, value] of Object.entries(expected)) assert.equal(place.address[key], value, key);
      assert.equal(place.address.country_code, 'us');
      assert.equal(typeof place.name, 'string');
      assert.match(place.display_name, /United States$/);
      if (!expected.postcode) assert.equal(place.address.postcode, undefined, 'no guessed ZIP for a city');
      if (!expected.road) assert.equal(place.address.road, undefined);
    });
  }

  for (const q of ['Nowhereville, ZZ', '00000', '1 Main St', 'qwertyuiop']) {
    it(`answers [] for "${q}"`, async () => {
      assert.deepEqual(await get('search', { q, format: 'jsonv2' }), { status: 200, body: [] });
    });
  }
});

describe('geocoder reverse', () => {
  it('names the nearest ZIP without a street', async () => {
    const { status, body } = await get('reverse', { lat: '34.0614000', lon: '-118.2385000', format: 'jsonv2', addressdetails: 1 });
    assert.equal(status, 200);
    assert.deepEqual(body.address, {
      city: 'Los Angeles', county: 'Los Angeles County', state: 'California', 'ISO3166-2-lvl4': 'US-CA',
      postcode: '90012', country: 'United States', country_code: 'us',
    });
    assert.ok(near(body.lat, 34.0614) && near(body.lon, -118.2385));
  });

  it('answers an error far from any place', async () => {
    assert.deepEqual(await get('reverse', { lat: '30.0', lon: '-140.0', format: 'jsonv2' }),
      { status: 200, body: { error: 'Unable to geocode' } });
  });
});

describe('geocoder input', () => {
  const rejected = [
    ['search', {}],
    ['search', { q: '   ' }],
    ['search', { q: 'x'.repeat(301) }],
    ['search', { q: '90012', limit: 'many' }],
    ['search', { q: '90012', format: 'xml' }],
    ['reverse', { lat: '91', lon: '0' }],
    ['reverse', { lat: '34', lon: '-181' }],
    ['reverse', { lat: 'abc', lon: '-118' }],
    ['reverse', { lat: '34' }],
    ['reverse', { lat: 'NaN', lon: 'Infinity' }],
  ];
  for (const [path, params] of rejected) {
    it(`answers 400 to ${path} ${JSON.stringify(params).slice(0, 60)}`, async () => {
      const { status, body } = await get(path, params);
      assert.equal(status, 400);
      assert.equal(body.error.code, 400);
    });
  }

  it('keeps serving after bad input', async () => {
    const { status, body } = await get('search', { q: '90401' });
    assert.equal(status, 200);
    assert.equal(body[0].address.city, 'Santa Monica');
  });
});

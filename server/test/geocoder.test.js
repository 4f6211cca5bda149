'use strict';
// The offline address look-up at /geocode, as the desktop device calls it
// (Nominatim's search and reverse, format jsonv2), against the running server.
// Every look-up is a signed-in user's.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('../testing/helpers');

const base = h.settings.GEOCODER_URL;
let user;

before(async () => {
  user = await h.makeClient('geocoder', { card: false });
});
after(h.cleanup);

async function get(path, params, { sessionToken = user.sessionToken } = {}) {
  const response = await fetch(`${base}/${path}?${new URLSearchParams(params)}`, {
    headers: { 'User-Agent': 'guardapp-test', Accept: 'application/json', ...(sessionToken ? { 'X-Parse-Session-Token': sessionToken } : {}) },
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

  // Text that cannot be a street's name is not taken as one: the ZIP or
  // city alone answers, where the same address without it stands.
  const notStreets = [
    ['zzzz 90012', '90012'],
    ['200 N Spr\u{1F600}ing St, Los Angeles, CA 90012', 'Los Angeles, CA 90012'],
    ['7 Call 555-0199 For Refund \u2026 St, Los Angeles, CA', 'Los Angeles, CA'],
    ['12 Qwrtz Xkcd Ave, Pasadena, CA', 'Pasadena, CA'],
  ];
  for (const [q, place] of notStreets) {
    it(`takes no street from "${q}"`, async () => {
      const [found] = (await get('search', { q, format: 'jsonv2', limit: 1 })).body;
      const [plain] = (await get('search', { q: place, format: 'jsonv2', limit: 1 })).body;
      assert.equal(found.address.road, undefined);
      assert.equal(found.address.house_number, undefined);
      assert.deepEqual([found.lat, found.lon], [plain.lat, plain.lon]);
    });
  }

  for (const q of ['Nowhereville, ZZ', '00000', '1 Main St', 'qwertyuiop']) {
    it(`answers [] for "${q}"`, async () => {
      assert.deepEqual(await get('search', { q, format: 'jsonv2' }), { status: 200, body: [] });
    });
  }
});

describe('geocoder reverse', () => {
  it('names the nearest house: number, road, city, county, state and ZIP', async () => {
    const { status, body } = await get('reverse', { lat: '34.0614000', lon: '-118.2385000', format: 'jsonv2', addressdetails: 1 });
    assert.equal(status, 200);
    const { house_number: number, road, ...rest } = body.address;
    assert.match(number, /^[1-9]\d{2,4}$/);
    assert.match(road, /^[A-Z][a-z]+ (St|Blvd|Pl|Ave|Dr|Way)$/);
    assert.deepEqual(rest, {
      city: 'Los Angeles', county: 'Los Angeles County', state: 'California', 'ISO3166-2-lvl4': 'US-CA',
      postcode: '90012', country: 'United States', country_code: 'us',
    });
    assert.equal(body.type, 'house');
    assert.equal(body.name, '');
    assert.ok(body.display_name.startsWith(`${number} ${road}, Los Angeles, `), body.display_name);
    // The house itself, a few dozen metres from the position asked about.
    assert.ok(near(body.lat, 34.0614, 0.002) && near(body.lon, -118.2385, 0.002), `${body.lat},${body.lon}`);
  });

  // Positions across the service area, a few metres apart and far apart.
  const positions = [
    [34.0614, -118.2385], [34.06141, -118.23851], [34.0522, -118.2437], [34.0195, -118.4912],
    [34.1478, -118.1445], [33.7701, -118.1937], [34.2, -118.6], [33.95, -117.95],
  ];

  it('answers the same house again for the same position, and for the house itself', async () => {
    for (const [lat, lon] of positions) {
      const first = (await get('reverse', { lat: String(lat), lon: String(lon), format: 'jsonv2' })).body;
      const again = (await get('reverse', { lat: String(lat), lon: String(lon), format: 'jsonv2' })).body;
      const atHouse = (await get('reverse', { lat: first.lat, lon: first.lon, format: 'jsonv2' })).body;
      assert.deepEqual(again, first);
      assert.deepEqual(atHouse.address, first.address, `${lat},${lon}`);
    }
  });

  it('finds each answered address again by searching its text, at the house', async () => {
    const seen = new Set();
    for (const [lat, lon] of positions) {
      const { body: place } = await get('reverse', { lat: String(lat), lon: String(lon), format: 'jsonv2' });
      const a = place.address;
      seen.add(`${a.house_number} ${a.road}`);
      // As the app writes an address, and as the answer writes it.
      const state = a['ISO3166-2-lvl4'].slice(3);
      for (const q of [`${a.house_number} ${a.road}, ${a.city}, ${state} ${a.postcode}`, place.display_name]) {
        const { status, body } = await get('search', { q, format: 'jsonv2', limit: 1 });
        assert.equal(status, 200);
        assert.equal(body.length, 1, q);
        assert.deepEqual(body[0].address, a, q);
        assert.equal(body[0].lat, place.lat, q);
        assert.equal(body[0].lon, place.lon, q);
      }
    }
    assert.ok(seen.size >= positions.length - 1, 'different places have different addresses');
  });

  it('finds a grid address with the long form of its suffix', async () => {
    const { body: place } = await get('reverse', { lat: '34.0614', lon: '-118.2385', format: 'jsonv2' });
    const long = { St: 'Street', Blvd: 'Boulevard', Pl: 'Place', Ave: 'Avenue', Dr: 'Drive', Way: 'Way' };
    const road = place.address.road.replace(/\w+$/, (suffix) => long[suffix]);
    const { body } = await get('search', { q: `${place.address.house_number} ${road}, Los Angeles, CA`, format: 'jsonv2' });
    assert.equal(body[0].address.road, place.address.road);
    assert.equal(body[0].lat, place.lat);
  });

  it('names a searched street it does not know again at the position it answered, in every process', async () => {
    const q = '200 N Spring St, Los Angeles, CA 90012';
    const [found] = (await get('search', { q, format: 'jsonv2', limit: 1 })).body;
    const [again] = (await get('search', { q, format: 'jsonv2', limit: 1 })).body;
    const [other] = (await get('search', { q: '202 N Spring St, Los Angeles, CA 90012', format: 'jsonv2', limit: 1 })).body;
    assert.deepEqual([again.lat, again.lon], [found.lat, found.lon]);
    assert.notDeepEqual([other.lat, other.lon], [found.lat, found.lon], 'each address at a point of its own');
    assert.ok(near(found.lat, 34.0614, 0.01) && near(found.lon, -118.2385, 0.01), 'near its ZIP');
    // The balancer sends the look-ups to each process in turn.
    for (let i = 0; i < 4; i += 1) {
      const { body } = await get('reverse', { lat: found.lat, lon: found.lon, format: 'jsonv2', addressdetails: 1 });
      assert.equal(body.address.house_number, '200');
      assert.equal(body.address.road, 'N Spring St');
      assert.equal(body.address.postcode, '90012');
      assert.equal(body.address.city, 'Los Angeles');
      assert.deepEqual([body.lat, body.lon], [found.lat, found.lon]);
    }
  });

  it('never answers one user\'s typed street to another', async () => {
    const other = await h.makeClient('geocoder-other', { card: false });
    const [found] = (await get('search', { q: '4417 Quiet Harbor Ln, Los Angeles, CA 90012', format: 'jsonv2', limit: 1 })).body;
    for (let i = 0; i < 2; i += 1) {
      const { body } = await get('reverse', { lat: found.lat, lon: found.lon, format: 'jsonv2' }, other);
      assert.notEqual(body.address.road, 'Quiet Harbor Ln', 'another user');
      const own = (await get('reverse', { lat: found.lat, lon: found.lon, format: 'jsonv2' })).body;
      assert.equal(own.address.road, 'Quiet Harbor Ln', 'its own user');
    }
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

  it('answers 401 without a session, or with one that is not', async () => {
    for (const sessionToken of [null, 'r:not-a-session']) {
      for (const [path, params] of [['search', { q: '90012' }], ['reverse', { lat: '34.06', lon: '-118.24' }]]) {
        const { status, body } = await get(path, params, { sessionToken });
        assert.equal(status, 401, `${path} ${sessionToken}`);
        assert.equal(body.error.message, 'Sign in to look addresses up.');
      }
    }
  });

  it('keeps serving after bad input', async () => {
    const { status, body } = await get('search', { q: '90401' });
    assert.equal(status, 200);
    assert.equal(body[0].address.city, 'Santa Monica');
  });
});

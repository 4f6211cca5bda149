'use strict';
// The street grid of the offline address look-up: plausible street addresses
// for any position, made up deterministically from the position alone, and
// found again from the address they make.
//
// East-west streets run every DLAT degrees of latitude and north-south
// avenues every DLON degrees of longitude, counted from downtown Los Angeles.
// A line's name comes from its index: NAMES in turn with a suffix that says
// its direction ("St", "Blvd", "Pl" east-west; "Ave", "Dr", "Way"
// north-south), so a name comes back every PERIOD lines (about 32 km).
// Along a road, the block between two cross roads has the house numbers
// 100*B .. 100*B+49 (B from 1 to BLOCKS, again every BLOCKS blocks, about
// 22 km): even numbers on the north or east side, odd ones on the south or
// west side, 25 houses to a side. An address therefore names a lattice of
// places, one every period; a search takes the one nearest the place it also
// names (its ZIP or city), which is the one the reverse answer came from.

const ORIGIN = { lat: 34.0522, lon: -118.2437 };
const DLAT = 0.002; // about 222 m
const DLON = 0.0024; // about 221 m at 34 degrees north
const HOUSES = 25; // to a side of a block
// A house stands SETBACK of the gap between two roads off its road, and the
// houses of a block keep FRONT of the block clear at either corner, so each
// is nearer its own road than the cross roads.
const SETBACK = 0.15;
const FRONT = 0.2;
const BLOCKS = 100;

const NAMES = [
  'Acacia', 'Alder', 'Ash', 'Aspen', 'Bay', 'Birch', 'Cedar', 'Cherry', 'Chestnut', 'Cypress', 'Elm', 'Fir',
  'Hawthorn', 'Hazel', 'Hickory', 'Holly', 'Juniper', 'Laurel', 'Linden', 'Magnolia', 'Maple', 'Myrtle', 'Oak',
  'Olive', 'Palm', 'Pepper', 'Pine', 'Poplar', 'Redwood', 'Rowan', 'Sage', 'Spruce', 'Sycamore', 'Tamarind',
  'Walnut', 'Willow', 'Yucca', 'Jasmine', 'Lilac', 'Orchid', 'Poppy', 'Rose', 'Violet', 'Iris', 'Daisy', 'Lotus',
  'Marigold', 'Clover',
];
const SUFFIXES = { ew: ['St', 'Blvd', 'Pl'], ns: ['Ave', 'Dr', 'Way'] };
const PERIOD = NAMES.length * 3;
// The long forms a search may use for a suffix.
const LONG_SUFFIX = { street: 'st', boulevard: 'blvd', place: 'pl', avenue: 'ave', drive: 'dr', way: 'way' };

const mod = (n, m) => ((n % m) + m) % m;
const normRoad = (s) => String(s).toLowerCase().replace(/[.']/g, '').replace(/[^a-z0-9]+/g, ' ').trim()
  .split(' ').map((w) => LONG_SUFFIX[w] || w).join(' ');

function roadName(direction, index) {
  const i = mod(index, PERIOD);
  return `${NAMES[i % NAMES.length]} ${SUFFIXES[direction][Math.floor(i / NAMES.length)]}`;
}

// norm(name) -> { direction, residue } for every road name of the grid.
const ROADS = new Map();
for (const direction of ['ew', 'ns']) {
  for (let i = 0; i < PERIOD; i += 1) ROADS.set(normRoad(roadName(direction, i)), { direction, residue: i });
}

// Grid coordinates of a position: y counts east-west lines northwards, x
// north-south lines eastwards.
const gridOf = (lat, lon) => ({ y: (lat - ORIGIN.lat) / DLAT, x: (lon - ORIGIN.lon) / DLON });
const positionOf = (y, x) => ({ lat: ORIGIN.lat + y * DLAT, lon: ORIGIN.lon + x * DLON });

// The address of the house nearest a position: { houseNumber, road, lat, lon }.
function addressAt(lat, lon) {
  const { y, x } = gridOf(lat, lon);
  // The nearer road in grid units, so that a house is always nearest its own.
  const onStreet = Math.abs(y - Math.round(y)) <= Math.abs(x - Math.round(x));
  // Across: the road's index and the side; along: the block and the house.
  const across = onStreet ? y : x;
  const along = onStreet ? x : y;
  const line = Math.round(across);
  const side = across >= line ? 0 : 1; // 0: north or east (even numbers)
  const block = Math.floor(along);
  const fraction = (along - block - FRONT) / (1 - 2 * FRONT);
  const house = Math.max(0, Math.min(HOUSES - 1, Math.floor(fraction * HOUSES)));
  const number = 100 * (mod(block, BLOCKS) + 1) + 2 * house + side;
  return { houseNumber: String(number), road: roadName(onStreet ? 'ew' : 'ns', line),
    ...housePosition(onStreet, line, side, block, house) };
}

function housePosition(onStreet, line, side, block, house) {
  const across = line + (side === 0 ? 1 : -1) * SETBACK;
  const along = block + FRONT + ((1 - 2 * FRONT) * (house + 0.5)) / HOUSES;
  return onStreet ? positionOf(across, along) : positionOf(along, across);
}

// The house of an address nearest to `near` ({lat, lon}), or null when the
// road or the number is not one of the grid's.
function find(houseNumber, road, near = ORIGIN) {
  const known = ROADS.get(normRoad(road || ''));
  if (!known || !/^\d{3,5}$/.test(String(houseNumber || ''))) return null;
  const number = Number(houseNumber);
  const blockNumber = Math.floor(number / 100);
  const inBlock = number % 100;
  if (blockNumber < 1 || blockNumber > BLOCKS || inBlock >= 2 * HOUSES) return null;
  const onStreet = known.direction === 'ew';
  const side = inBlock % 2;
  const house = Math.floor(inBlock / 2);
  const { y, x } = gridOf(near.lat, near.lon);
  const nearAcross = onStreet ? y : x;
  const nearAlong = onStreet ? x : y;
  // The line of that name and the block of that number nearest to `near`.
  const line = known.residue + PERIOD * Math.round((nearAcross - known.residue) / PERIOD);
  const firstBlock = blockNumber - 1;
  const block = firstBlock + BLOCKS * Math.round((nearAlong - firstBlock - 0.5) / BLOCKS);
  return { houseNumber: String(number), road: roadName(known.direction, line),
    ...housePosition(onStreet, line, side, block, house) };
}

// Whether a typed text can be a street's name: Latin letters (accents
// too), digits and the few marks street names use; words that can be said
// (a vowel in every word of four letters or more, no letter three times in
// a row), a few digits at most (a road number, never a phone number).
const ROAD_CHARACTERS = /^[\p{Script=Latin}\d .'\u2019#&/-]+$/u;
const UNVOWELLED = new Set(['blvd', 'bldg']);
const MAX_ROAD_LENGTH = 60;
const MAX_ROAD_WORDS = 8;
const MAX_ROAD_DIGITS = 6;

function looksLikeRoad(text) {
  const road = String(text || '').trim();
  if (road.length < 2 || road.length > MAX_ROAD_LENGTH || !ROAD_CHARACTERS.test(road)) return false;
  if ((road.match(/\d/g) || []).length > MAX_ROAD_DIGITS) return false;
  const plain = road.normalize('NFD').replace(/\p{Mark}/gu, '').toLowerCase();
  const words = plain.split(/[\s.'\u2019#&/-]+/).filter(Boolean);
  if (!words.length || words.length > MAX_ROAD_WORDS) return false;
  if (!words.some((word) => /[a-z]{2}/.test(word))) return false;
  return words.every((word) => !/([a-z])\1\1/.test(word)
    && (!/^[a-z]{4,}$/.test(word) || /[aeiouy]/.test(word) || UNVOWELLED.has(word)));
}

module.exports = { addressAt, find, roadName, looksLikeRoad, NAMES };

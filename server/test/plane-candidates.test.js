'use strict';
// Keeping the nearest guards on the sphere out of the nearest on the plane,
// and knowing when the plane's candidates may have missed one.
const { it } = require('node:test');
const assert = require('node:assert/strict');
const { nearestOnSphere, sphereMetres, SPHERE_METRES } = require('../cloud/lib/planeCandidates');

const RADIUS = 40000;
const DEGREE = (Math.PI / 180) * SPHERE_METRES;   // metres of a degree of latitude

// n rows of the plane's order, the furthest at `furthest` degrees; each
// `metres` from the event on the sphere (given from the nearest).
function candidates(metres, furthest) {
  return metres.map((m, i) => ({ id: `g${i}`, metres: m, planar: (furthest * (i + 1)) / metres.length }));
}

it('keeps the rows within the radius, nearest on the sphere first, as many as asked', () => {
  const rows = candidates([30000, 10000, 50000, 20000], 1);
  const options = { latitude: 34, radiusMetres: RADIUS, read: 10 };
  assert.deepEqual(nearestOnSphere(rows, { ...options, max: 10 }).map((row) => row.metres), [10000, 20000, 30000]);
  assert.deepEqual(nearestOnSphere(rows, { ...options, max: 2 }).map((row) => row.metres), [10000, 20000]);
  assert.deepEqual(nearestOnSphere([], { ...options, max: 2 }), []);
});

it('answers null where a row not read could be nearer than the last one kept', () => {
  // At 34 degrees a degree of longitude is 0.82 of one of latitude: a row
  // beyond the last candidate, at `furthest` degrees on the plane, may be
  // as near as 0.82 * furthest degrees on the sphere.
  const cases = [
    // [what, latitude, furthest on the plane (degrees), distances, max, kept]
    ['all read rows lie within the radius, the last kept far inside what the plane reached', 34, 0.5,
      [1000, 2000, 3000], 2, [1000, 2000]],
    ['the last kept lies beyond what an unread row can be', 34, 20000 / DEGREE, [1000, 2000, 19000], 3, null],
    ['fewer than asked within the radius, and the plane read short of it', 34, (RADIUS * 1.1) / DEGREE,
      [1000, 2000, 50000], 3, null],
    ['fewer than asked within the radius, and the plane read past it', 34, (RADIUS * 1.3) / DEGREE,
      [1000, 2000, 50000], 3, [1000, 2000]],
    ['the same reach is short at 60 degrees', 60, (RADIUS * 1.3) / DEGREE, [1000, 2000, 50000], 3, null],
  ];
  for (const [what, latitude, furthest, metres, max, kept] of cases) {
    const answer = nearestOnSphere(candidates(metres, furthest), { latitude, radiusMetres: RADIUS, max, read: metres.length });
    assert.deepEqual(answer && answer.map((row) => row.metres), kept, what);
  }
});

it('merges the kinds serving an event, nearest first, as many as asked; unsure when any kind is', () => {
  const { nearestOfKinds, servingKinds } = require('../cloud/lib/planeCandidates');
  // GUARD jobs go to every kind, EXECUTIVE ones to EXECUTIVE and ARMED guards, ARMED ones to ARMED guards.
  assert.deepEqual(servingKinds(1, [1, 2, 3]), [1, 2, 3]);
  assert.deepEqual(servingKinds(2, [1, 2, 3]), [2, 3]);
  assert.deepEqual(servingKinds(3, [1, 2, 3]), [3]);

  const guards = [{ id: 'g1', metres: 300 }, { id: 'g2', metres: 900 }];
  const executives = [{ id: 'e1', metres: 100 }];
  const armed = [{ id: 'a1', metres: 500 }, { id: 'a2', metres: 700 }];
  assert.deepEqual(nearestOfKinds([guards, executives, armed], 10).map((row) => row.id), ['e1', 'g1', 'a1', 'a2', 'g2']);
  assert.deepEqual(nearestOfKinds([guards, executives, armed], 3).map((row) => row.id), ['e1', 'g1', 'a1']);
  assert.deepEqual(nearestOfKinds([[], []], 3), []);
  assert.equal(nearestOfKinds([guards, null], 3), null);
});

it('measures distances on the sphere as the database does', () => {
  // [from, to, metres by ST_DistanceSphere]
  const cases = [
    [[34.0522, -118.2437], [33.85, -118.5], 32624.98693555],
    [[34.0522, -118.2437], [34.0522, -118.2437], 0],
    [[60, 179.9], [60.2, -179.9], 24848.92641165],   // across the date line
    [[0, 0], [0, 180], 20015114.35223369],            // antipodes
  ];
  for (const [[latA, lonA], [latB, lonB], metres] of cases) {
    assert.ok(Math.abs(sphereMetres(latA, lonA, latB, lonB) - metres) < 1e-4, `${latA},${lonA} to ${latB},${lonB}`);
  }
});

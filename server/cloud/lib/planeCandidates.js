'use strict';
// The nearest guards on the sphere out of candidates read nearest first on
// the plane of longitude and latitude (what a GiST index of points hands
// out), and whether these candidates are sure to hold them all.

// The sphere of PostGIS's ST_DistanceSphere, in metres.
const SPHERE_METRES = 6370986;

const radians = (degrees) => (degrees * Math.PI) / 180;

// The sphere of ST_DistanceSphere's distances (the mean radius of WGS 84),
// in metres; a little larger than SPHERE_METRES, which the bound above keeps
// on the safe side of.
const MEAN_RADIUS_METRES = 6371008.771415;

// The distance in metres between two points, as ST_DistanceSphere measures
// it (the same formula: exact for antipodes and near ones alike).
function sphereMetres(latitudeA, longitudeA, latitudeB, longitudeB) {
  const latA = radians(latitudeA);
  const latB = radians(latitudeB);
  const dLon = radians(longitudeB - longitudeA);
  const across = Math.cos(latB) * Math.sin(dLon);
  const along = Math.cos(latA) * Math.sin(latB) - Math.sin(latA) * Math.cos(latB) * Math.cos(dLon);
  const ahead = Math.sin(latA) * Math.sin(latB) + Math.cos(latA) * Math.cos(latB) * Math.cos(dLon);
  return Math.atan2(Math.sqrt(across * across + along * along), ahead) * MEAN_RADIUS_METRES;
}

// candidates: the first `read` (or fewer) rows on the plane, each with
// `planar` (its distance on the plane, in degrees) and `metres` (on the
// sphere), in the plane's order. Answers the rows within radiusMetres,
// nearest on the sphere first, `max` at most; or null when a row further
// on the plane could still be nearer on the sphere than the last one kept.
//
// Within the radius, a degree of longitude is at least cos(the furthest
// latitude) of a degree of latitude, so a row at `planar` p is at least
// cos(that latitude) * p on the sphere; the last factor covers the
// small-angle approximation.
function nearestOnSphere(candidates, { latitude, radiusMetres, max, read }) {
  const within = candidates.filter((row) => row.metres <= radiusMetres).sort((a, b) => a.metres - b.metres);
  const kept = within.slice(0, max);
  if (candidates.length < read) return kept;   // every matching guard was read
  const furthest = candidates[candidates.length - 1].planar;
  const band = Math.min(89.9, Math.abs(latitude) + (radiusMetres / SPHERE_METRES) * (180 / Math.PI));
  const nearestUnread = 0.999 * Math.cos(radians(band)) * radians(furthest) * SPHERE_METRES;
  const needed = kept.length === max ? kept[kept.length - 1].metres : radiusMetres;
  return nearestUnread >= needed ? kept : null;
}

// The nearest `max` guards of several kinds, each kind's list as
// nearestOnSphere answers it (nearest first); null when any list is null,
// as these candidates may then not hold the nearest of all kinds.
function nearestOfKinds(lists, max) {
  if (lists.some((list) => list === null)) return null;
  return lists.flat().sort((a, b) => a.metres - b.metres).slice(0, max);
}

// The kinds of guard that serve an event of `kind` (1 GUARD, 2 EXECUTIVE,
// 3 ARMED): that kind and every higher one, so that an EXECUTIVE or an ARMED
// guard is also offered the jobs of the kinds below its own.
function servingKinds(kind, kinds) {
  return kinds.filter((k) => k >= kind);
}

module.exports = { nearestOnSphere, nearestOfKinds, servingKinds, sphereMetres, SPHERE_METRES };

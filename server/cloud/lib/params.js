'use strict';
// Readers of cloud function parameters: each answers the value in a usable
// form or throws a validation error naming the parameter. Parameters come as
// the app encodes them; pointers and positions arrive as plain
// { __type, ... } objects, dates either decoded or as { __type: "Date" }.
const { invalid } = require('./failure');

function present(params, name) {
  const value = params[name];
  if (value === undefined || value === null) throw invalid(`${name} is required`);
  return value;
}

function integer(params, name, min, max) {
  const value = present(params, name);
  if (typeof value !== 'number' || !Number.isInteger(value) || value < min || value > max) {
    throw invalid(`${name} must be a whole number from ${min} to ${max}`);
  }
  return value;
}

// A whole number sent as a number or as a text of digits.
function integerLike(params, name, min, max) {
  const raw = present(params, name);
  const value = typeof raw === 'string' && /^\s*\d+\s*$/.test(raw) ? Number(raw) : raw;
  return integer({ [name]: value }, name, min, max);
}

function number(params, name, { min = -Infinity, max = Infinity } = {}) {
  const value = present(params, name);
  if (typeof value !== 'number' || !Number.isFinite(value) || value < min || value > max) {
    throw invalid(`${name} must be a number`);
  }
  return value;
}

// Control characters (C0 and C1, DEL) and the bidirectional embeddings,
// overrides and isolates that turn the text after them around: never in a
// one-line text; a text of several lines may hold tabs and line breaks. NUL
// is refused everywhere (PostgreSQL stores no NUL in a text).
const CONTROLS = /[\u0000-\u001f\u007f-\u009f\u202a-\u202e\u2066-\u2069]/;
const CONTROLS_BUT_LINES = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f-\u009f\u202a-\u202e\u2066-\u2069]/;

// Which characters a text of that kind may not hold: 'line' (a name, an
// address, an e-mail), 'lines' (notes, a message) or 'secret' (a password,
// a card number: only NUL is refused).
function controlsIn(value, kind = 'line') {
  if (kind === 'secret') return value.includes('\u0000');
  return (kind === 'lines' ? CONTROLS_BUT_LINES : CONTROLS).test(value);
}

function text(params, name, { optional = false, maxLength = 2000, nonEmpty = false, kind = 'line' } = {}) {
  const value = params[name];
  if (value === undefined || value === null) {
    if (optional) return '';
    throw invalid(`${name} is required`);
  }
  if (typeof value !== 'string' || value.length > maxLength || (nonEmpty && !value.trim())) {
    throw invalid(`${name} must be a text${nonEmpty ? ' that is not empty' : ''} of at most ${maxLength} characters`);
  }
  if (controlsIn(value, kind)) throw invalid(`${name} must not hold control characters`);
  return value;
}

// Any printable value turned into text (for the lines of an e-mail).
function shown(params, name, maxLength = 2000) {
  const value = params[name];
  if (value === undefined || value === null) return '';
  if (Array.isArray(value)) return value.map(String).join(', ').slice(0, maxLength);
  if (typeof value === 'object') {
    if (value.__type === 'Date' || value instanceof Date) return new Date(value.iso || value).toISOString();
    throw invalid(`${name} must be a text or a number`);
  }
  return String(value).slice(0, maxLength);
}

// Parameters the app sends along that the function does not use: each may
// be absent, a text, a number or a short list of texts, of a bounded size.
function unused(params, names, maxLength = 2000) {
  for (const name of names) {
    const value = params[name];
    if (value === undefined || value === null || (typeof value === 'number' && Number.isFinite(value))) continue;
    const ok = typeof value === 'string'
      ? Buffer.byteLength(value, 'utf8') <= maxLength
      : Array.isArray(value) && value.length <= 20 && value.every((e) => typeof e === 'string' && e.length <= 100);
    if (!ok) throw invalid(`${name} must be a text or a number of at most ${maxLength} characters`);
  }
}

function oneOf(params, name, values, { optional = false, fallback } = {}) {
  const value = params[name];
  if ((value === undefined || value === null) && optional) return fallback;
  if (!values.includes(value)) throw invalid(`${name} must be one of ${values.map((v) => JSON.stringify(v)).join(', ')}`);
  return value;
}

function textList(params, name, { allowed, min = 1, max = 20 } = {}) {
  const value = present(params, name);
  if (!Array.isArray(value) || value.length < min || value.length > max
    || !value.every((entry) => typeof entry === 'string' && entry.length > 0 && entry.length <= 100)) {
    throw invalid(`${name} must be a list of ${min} to ${max} texts`);
  }
  if (allowed && !value.every((entry) => allowed.includes(entry))) {
    throw invalid(`${name} holds a value that is not offered`);
  }
  if (new Set(value).size !== value.length) throw invalid(`${name} repeats a value`);
  return value;
}

// Answers the objectId of a pointer to className.
function pointerId(params, name, className) {
  const value = present(params, name);
  const isObject = value instanceof Parse.Object;
  const id = isObject ? value.id : value.objectId;
  const cls = value.className;
  if ((value.__type !== 'Pointer' && !isObject)
    || cls !== className || typeof id !== 'string' || !/^[A-Za-z0-9]{1,32}$/.test(id)) {
    throw invalid(`${name} must be a pointer to ${className}`);
  }
  return id;
}

function objectId(params, name) {
  const value = present(params, name);
  if (typeof value !== 'string' || !/^[A-Za-z0-9]{1,32}$/.test(value)) throw invalid(`${name} must be an objectId`);
  return value;
}

function geoPoint(params, name) {
  const value = present(params, name);
  const typed = value instanceof Parse.GeoPoint || (typeof value === 'object' && value.__type === 'GeoPoint');
  const { latitude, longitude } = value;
  if (!typed || typeof latitude !== 'number' || typeof longitude !== 'number'
    || !(latitude >= -90 && latitude <= 90) || !(longitude >= -180 && longitude <= 180)) {
    throw invalid(`${name} must be a GeoPoint`);
  }
  return new Parse.GeoPoint(latitude, longitude);
}

function date(params, name) {
  const value = present(params, name);
  let result = null;
  if (value instanceof Date) result = value;
  else if (value && value.__type === 'Date' && typeof value.iso === 'string') result = new Date(value.iso);
  if (!result || Number.isNaN(result.getTime())) throw invalid(`${name} must be a Date`);
  return result;
}

module.exports = {
  CONTROLS, controlsIn, present, integer, integerLike, number, text, shown, unused, oneOf, textList, pointerId, objectId, geoPoint, date };

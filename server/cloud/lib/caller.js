'use strict';
// Who is calling: every function of the app acts for the signed-in user
// only, and the ids it is given must name that user.
const { forbidden, invalid } = require('./failure');
const params = require('./params');

function requireUser(request) {
  if (!request.user) throw new Parse.Error(Parse.Error.SESSION_MISSING, 'Sign in first.');
  return request.user;
}

function isClient(user) {
  return user.get('UserType') === 'Client';
}

function requireClient(request) {
  const user = requireUser(request);
  if (!isClient(user)) throw forbidden('Only a Client may do this.');
  return user;
}

function requireGuard(request) {
  const user = requireUser(request);
  if (isClient(user)) throw forbidden('Only a Guard may do this.');
  return user;
}

// A pointer parameter to _User that must be the caller.
function requireSelfPointer(request, name) {
  const user = requireUser(request);
  if (params.pointerId(request.params, name, '_User') !== user.id) {
    throw forbidden(`${name} must name the signed-in user`);
  }
  return user;
}

// A plain objectId parameter that must be the caller's.
function requireSelfId(request, name) {
  const user = requireUser(request);
  if (params.objectId(request.params, name) !== user.id) throw forbidden(`${name} must name the signed-in user`);
  return user;
}

function emailOf(user) {
  return String(user.get('email') || user.get('username') || '').toLowerCase();
}

// An e-mail parameter that must be the caller's own address.
function requireOwnEmail(request, name = 'email') {
  const user = requireUser(request);
  const email = params.text(request.params, name, { maxLength: 254 }).trim().toLowerCase();
  if (!email) throw invalid(`${name} is required`);
  if (email !== emailOf(user)) throw forbidden(`${name} must be the signed-in user's address`);
  return email;
}

module.exports = { requireUser, requireClient, requireGuard, requireSelfPointer, requireSelfId, requireOwnEmail, isClient, emailOf };

'use strict';
// The errors cloud code answers with.

function invalid(message) {
  return new Parse.Error(Parse.Error.VALIDATION_ERROR, message);
}

function forbidden(message) {
  return new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, message);
}

function notFound(message) {
  return new Parse.Error(Parse.Error.OBJECT_NOT_FOUND, message);
}

function failed(message) {
  return new Parse.Error(Parse.Error.SCRIPT_FAILED, message);
}

module.exports = { invalid, forbidden, notFound, failed };

'use strict';
// Errors of the card-processor stand-in, answered as the processor answers
// them: an HTTP status and { error: { type, code, message, param, ... } }.

class ProcessorError extends Error {
  // keepWrites: the request's changes stay (a declined confirmation records
  // its failure on the payment intent) although it answers an error.
  constructor(status, error, { keepWrites = false } = {}) {
    super(error.message);
    this.status = status;
    this.error = error;
    this.keepWrites = keepWrites;
  }

  get body() {
    return { error: this.error };
  }
}

function invalidRequest(message, { param, code } = {}) {
  return new ProcessorError(400, { type: 'invalid_request_error', message, ...(code && { code }), ...(param && { param }) });
}

function missing(kind, id, param = 'id') {
  return new ProcessorError(404, {
    type: 'invalid_request_error', code: 'resource_missing', param, message: `No such ${kind}: '${id}'`,
  });
}

function cardError(code, message, { declineCode, param, extra } = {}) {
  return new ProcessorError(402, {
    type: 'card_error', code, message, ...(declineCode && { decline_code: declineCode }), ...(param && { param }), ...extra,
  }, { keepWrites: Boolean(extra) });
}

function authentication(message) {
  return new ProcessorError(401, { type: 'invalid_request_error', message });
}

function idempotencyConflict(key) {
  return new ProcessorError(400, {
    type: 'idempotency_error',
    message: 'Keys for idempotent requests can only be used with the same parameters they were first used with. '
      + `Try using a key other than '${key}' if you meant to execute a different request.`,
  });
}

module.exports = { ProcessorError, invalidRequest, missing, cardError, authentication, idempotencyConflict };

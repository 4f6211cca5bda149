#pragma once

#include "backend/result.hpp"
#include "platform/port/http.hpp"

namespace backend {

// What an HTTP exchange with the backend means to the caller:
// - no exchange (no connection, timeout, ...): error text, no code;
// - 2xx with a JSON object: success, response = that object;
// - an error status with the server's {code, error}: code, and error as the
//   server gave it (a cloud function's own value may be a number);
// - an error status without a code (a refused key: 403 {"error": ...}) or
//   with an unreadable body, or a 2xx that is no JSON object: error text.
Result resultOf(const port::HttpResponse& response);

}  // namespace backend

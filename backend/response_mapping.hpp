#pragma once

#include <string_view>

#include "backend/result.hpp"
#include "platform/port/http.hpp"

namespace backend {

// What an HTTP exchange with the backend means to the caller:
// - no exchange (no connection, timeout, ...): error text, no code;
// - 2xx with a JSON object: success, response = that object;
// - an error status with the server's {code, error}: code, and error as the
//   server gave it (a cloud function's own value may be a number); response
//   is the server's error record;
// - an error status without a code (a refused key: 403 {"error": ...}) or
//   with an unreadable body, or a 2xx that is no JSON object: error text.
Result resultOf(const port::HttpResponse& response);

// The failures above that the server did not word, as resultOf words them.
// `transportError` as the transport gives it ("no connection: details");
// only its kind, before the colon, is kept.
Result unreachable(std::string_view transportError);
// An answer of that HTTP status whose body is no JSON record.
Result unreadable(int status);
// A 2xx record without what the operation answers with (`what`: "no records").
Result incomplete(std::string_view what);

}  // namespace backend

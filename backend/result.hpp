#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace backend {

// The service's codes that the app tells apart (Parse's own numbers).
enum class ServiceCode : int {
  ConnectionFailed = 100,
  ObjectNotFound = 101,
  OperationForbidden = 119,
  Timeout = 124,
  InvalidEmailAddress = 125,
  DuplicateValue = 137,
  ValidationError = 142,
  UsernameMissing = 200,
  UsernameTaken = 202,
  InvalidSessionToken = 209,
};

// How one backend operation ended.
struct Result {
  // Absent on success. Otherwise a text fit to show, or, for a cloud function,
  // the function's own error value (which may be a number).
  std::optional<nlohmann::json> error;
  // The server's numeric code, when it gave one (see ServiceCode).
  std::optional<int> code;
  // The decoded answer; on failure the server's error record, if any.
  nlohmann::json response;
  // The records of a query (also `results` of `response`); empty otherwise.
  nlohmann::json results = nlohmann::json::array();

  bool ok() const { return !error.has_value(); }
  // Failed with that code of the service.
  bool is(ServiceCode wanted) const { return !ok() && code == static_cast<int>(wanted); }
  // The answer was lost on the way (no connection, a time-out, an answer
  // that could not be read, an error page without the service's code)
  // rather than refused: the same call may well succeed again.
  bool lostInTransit() const {
    return !ok() && (!code || is(ServiceCode::ConnectionFailed) || is(ServiceCode::Timeout));
  }
  // Refused by the service itself, with its code.
  bool refusedByService() const { return !ok() && !lostInTransit(); }
  // The signed-in user's session is no longer valid.
  bool sessionInvalid() const { return is(ServiceCode::InvalidSessionToken); }
  // The error as text: a text as it is, any other value as JSON; "" on success.
  std::string errorText() const;
  // The error value when it is a whole number (cloud functions fail with one).
  std::optional<long long> errorNumber() const;

  static Result success(nlohmann::json response);
  static Result failure(nlohmann::json error, std::optional<int> code = std::nullopt);
};

// Bytes of a file upload sent so far.
struct Progress {
  std::int64_t bytesSent = 0;
  std::int64_t bytesTotal = -1;  // -1 when unknown
};

using Handler = std::function<void(const Result&)>;
// A handler that keeps part of a large answer: it may move what it keeps
// out of the result instead of copying it (the result is its own).
using TakingHandler = std::function<void(Result&)>;
using ProgressHandler = std::function<void(const Progress&)>;

}  // namespace backend

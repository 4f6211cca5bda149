/*
 * Turns one HTTP exchange into a Result. resultOf tests in a fixed order: a transport failure
 * first, then a body that is no JSON object, then a 2xx status, and only then the error fields of
 * the server. The remaining builders word the failures for which the server gave no text of its
 * own.
 */
#include "backend/response_mapping.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "platform/port/json_reader.hpp"

namespace backend {

namespace {

// The range test must precede the cast, since converting a double beyond int is undefined. A
// fraction is cut off: 209.7 gives 209.
std::optional<int> codeOf(const nlohmann::json& body) {
  const auto code = body.find("code");
  if (code == body.end() || !code->is_number()) return std::nullopt;
  const double value = code->get<double>();
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

bool isSuccess(int status) { return status >= 200 && status < 300; }

}  // namespace

Result unreachable(std::string_view transportError) {
  // The kind of failure only ("timeout", "no connection"); the transport's
  // details are for the log.
  const std::string_view kind = transportError.substr(0, transportError.find(':'));
  return Result::failure("Could not reach the server (" + std::string(kind) + ").");
}

Result unreadable(int status) {
  const std::string code = std::to_string(status);
  return Result::failure(isSuccess(status) ? "The server's answer could not be read (HTTP " + code + ")."
                                           : "The server answered with an error (HTTP " + code + ").");
}

Result incomplete(std::string_view what) {
  return Result::failure("The server's answer could not be read (" + std::string(what) + ").");
}

Result resultOf(const port::HttpResponse& response) {
  if (!response.completed()) return unreachable(response.transportError);
  nlohmann::json body = port::readJson(response.body);
  if (body.is_discarded() || !body.is_object()) return unreadable(response.status);
  if (isSuccess(response.status)) return Result::success(std::move(body));

  const std::optional<int> code = codeOf(body);
  const auto error = body.find("error");
  const bool hasError = error != body.end() && !error->is_null();
  Result result;
  if (code) {
    result = Result::failure(hasError ? *error : nlohmann::json("Error " + std::to_string(*code) + "."), code);
  } else {
    // With status 403 and the error "unauthorized" this reads "The server refused the request
    // (HTTP 403: unauthorized).".
    std::string text = "The server refused the request (HTTP " + std::to_string(response.status);
    if (hasError && error->is_string()) text += ": " + error->get<std::string>();
    result = Result::failure(text + ").");
  }
  // Moved last, because `error` points into body and is read above.
  result.response = std::move(body);
  return result;
}

}  // namespace backend

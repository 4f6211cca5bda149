#include "backend/response_mapping.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "platform/port/json_reader.hpp"

namespace backend {

namespace {

std::optional<int> codeOf(const nlohmann::json& body) {
  const auto code = body.find("code");
  if (code == body.end() || !code->is_number()) return std::nullopt;
  const double value = code->get<double>();
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

Result resultOf(const port::HttpResponse& response) {
  if (!response.completed()) {
    // The kind of failure only ("timeout", "no connection"); the transport's
    // details are for the log.
    const std::string kind = response.transportError.substr(0, response.transportError.find(':'));
    return Result::failure("Could not reach the server (" + kind + ").");
  }
  const std::string status = std::to_string(response.status);
  nlohmann::json body = port::readJson(response.body);
  const bool decoded = !body.is_discarded() && body.is_object();
  if (response.status >= 200 && response.status < 300) {
    if (!decoded) return Result::failure("The server's answer could not be read (HTTP " + status + ").");
    return Result::success(std::move(body));
  }
  if (!decoded) return Result::failure("The server answered with an error (HTTP " + status + ").");

  const std::optional<int> code = codeOf(body);
  const auto error = body.find("error");
  const bool hasError = error != body.end() && !error->is_null();
  Result result;
  if (code) {
    result = Result::failure(hasError ? *error : nlohmann::json("Error " + std::to_string(*code) + "."), code);
  } else {
    std::string text = "The server refused the request (HTTP " + status;
    if (hasError && error->is_string()) text += ": " + error->get<std::string>();
    result = Result::failure(text + ").");
  }
  result.response = std::move(body);
  return result;
}

}  // namespace backend

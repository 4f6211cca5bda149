/*
 * Builds success and failure results, and reads an error back as text or as a whole number.
 */
#include "backend/result.hpp"

#include <cmath>
#include <utility>

namespace backend {

std::string Result::errorText() const {
  if (!error) return {};
  if (error->is_string()) return error->get<std::string>();
  // Invalid UTF-8 inside the value becomes U+FFFD; the default handler would throw.
  return error->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<long long> Result::errorNumber() const {
  if (!error) return std::nullopt;
  if (error->is_number_integer()) return error->get<long long>();
  if (error->is_number_float()) {
    const double value = error->get<double>();
    // Doubles below 9e15 hold whole numbers exactly, so the cast loses nothing: 141.0 gives 141,
    // 1.5 gives none.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9e15) {
      return static_cast<long long>(value);
    }
  }
  return std::nullopt;
}

Result Result::success(nlohmann::json response) {
  Result result;
  result.response = std::move(response);
  return result;
}

Result Result::failure(nlohmann::json error, std::optional<int> code) {
  Result result;
  result.error = std::move(error);
  result.code = code;
  return result;
}

}  // namespace backend

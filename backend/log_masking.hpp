#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/port/http.hpp"

// Making requests and answers fit for the diagnostic log.
namespace backend {

// A copy with the values of secret fields (backend/secret_fields.hpp; at any
// depth) replaced.
nlohmann::json maskSecrets(const nlohmann::json& value);

// Headers as "Name: value, ...", the session token and REST key masked.
std::string describeHeaders(const port::Headers& headers);

// JSON as one line, secrets masked, cut after `limit` characters. Only what
// is shown is written out, so a long answer costs no more than its first
// `limit` characters. A cut line ends in "... (N bytes)" when the caller knows
// the size of the whole (`wholeSize`, such as the body's length), else in
// "... (cut)".
std::string describeJson(const nlohmann::json& value, std::size_t limit = 1000,
                         std::optional<std::size_t> wholeSize = std::nullopt);

}  // namespace backend

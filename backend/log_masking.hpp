#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/port/http.hpp"

// Making requests and answers fit for the diagnostic log.
namespace backend {

// A copy with the values of secret fields (password, sessionToken, cardnum,
// cardcvc; at any depth, names compared without regard to case) replaced.
nlohmann::json maskSecrets(const nlohmann::json& value);

// Headers as "Name: value, ...", the session token and REST key masked.
std::string describeHeaders(const port::Headers& headers);

// JSON as one line, secrets masked, cut after `limit` characters.
std::string describeJson(const nlohmann::json& value, std::size_t limit = 1000);

}  // namespace backend

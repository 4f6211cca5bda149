#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// A diagnostic line with its secrets replaced by "***": the value after any
// name of a secret field (backend/secret_fields.hpp; in JSON, "name":
// "value", or in a query, name=value; names compared without regard to case),
// and every occurrence of one of the `known` texts (passwords in use).
std::string maskSecretText(std::string_view line, const std::vector<std::string>& known = {});

}  // namespace core

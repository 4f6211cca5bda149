#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Building request addresses from pieces that may come from outside.
namespace backend {

// True for a name that may stand in a path (class, function, object id):
// 1 to 128 letters, digits and underscores.
bool isSafePathPiece(std::string_view piece);

// Percent-encodes all but the unreserved characters (RFC 3986).
std::string percentEncode(std::string_view text);

// "?a=1&b=2" with names and values encoded; "" when there are none.
std::string queryString(const std::vector<std::pair<std::string, std::string>>& parameters);

}  // namespace backend

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace geocoding {

// A query's value percent-encoded: every byte but the unreserved letters,
// digits and "-._~".
std::string percentEncoded(std::string_view text);

// `base` (trailing slashes dropped) + "/" + `path` + "?" + the encoded pairs.
std::string urlWithQuery(std::string_view base, std::string_view path,
                         const std::vector<std::pair<std::string, std::string>>& query);

// A coordinate with seven decimals, whatever the process's locale.
std::string fixedSeven(double value);

// Scheme, host (lower case) and port (the scheme's default when none is
// written) of an absolute http or https URL; nothing for any other text.
struct Origin {
  std::string scheme;
  std::string host;
  int port = 0;
  friend bool operator==(const Origin&, const Origin&) = default;
};
std::optional<Origin> originOf(std::string_view url);

}  // namespace geocoding

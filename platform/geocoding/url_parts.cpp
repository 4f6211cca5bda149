/*
 * Puts request URLs together from their parts and, in the other direction, reduces an absolute URL
 * to the origin it leads to. Query names and values are encoded byte by byte as they are appended,
 * so callers pass them raw. Origins come out in one normal form, with lower-case names and the
 * port filled in, so that two spellings of the same origin compare equal. The functions share no
 * state and can be called in any order.
 */
#include "platform/geocoding/url_parts.hpp"

#include <cctype>
#include <cmath>
#include <cstdint>

namespace geocoding {
namespace {

bool unreserved(unsigned char c) { return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~'; }

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string percentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Only the pairs are encoded; `path` goes in as given. With no pairs the URL ends after the path,
// without a "?".
std::string urlWithQuery(std::string_view base, std::string_view path,
                         const std::vector<std::pair<std::string, std::string>>& query) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  std::string url(base);
  url += '/';
  url += path;
  char separator = '?';
  for (const auto& [name, value] : query) {
    url += separator;
    url += percentEncoded(name);
    url += '=';
    url += percentEncoded(value);
    separator = '&';
  }
  return url;
}

std::string fixedSeven(double value) {
  if (!std::isfinite(value)) return "0.0000000";
  const auto scaled = static_cast<std::int64_t>(std::llround(std::fabs(value) * 1e7));
  std::string fraction = std::to_string(scaled % 10'000'000);
  // Restores the leading zeros the remainder lost: "500000" becomes "0500000", giving
  // "12.0500000".
  fraction.insert(0, 7 - fraction.size(), '0');
  // A tiny negative value that rounds to zero gets no minus sign.
  return (value < 0 && scaled != 0 ? "-" : "") + std::to_string(scaled / 10'000'000) + "." + fraction;
}

std::optional<Origin> originOf(std::string_view url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  Origin origin;
  origin.scheme = lower(url.substr(0, schemeEnd));
  int defaultPort = 0;
  if (origin.scheme == "http") {
    defaultPort = 80;
  } else if (origin.scheme == "https") {
    defaultPort = 443;
  } else {
    return std::nullopt;
  }
  std::string_view authority = url.substr(schemeEnd + 3);
  // Cut before looking for "@", so that one in the path is not taken for the end of credentials.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // Credentials before the host are no part of the origin.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  // Handled apart because the address itself contains colons; the brackets stay part of the host.
  if (!authority.empty() && authority.front() == '[') {  // an IPv6 literal
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return std::nullopt;
    if (!rest.empty()) port = rest.substr(1);
  } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return std::nullopt;
  origin.host = lower(host);
  origin.port = defaultPort;
  // "host:" with nothing after the colon keeps the default port.
  if (!port.empty()) {
    // Five digits at most keep the sum below from overflowing an int.
    if (port.size() > 5) return std::nullopt;
    int value = 0;
    for (const char c : port) {
      if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
    origin.port = value;
  }
  return origin;
}

}  // namespace geocoding

/*
 * Checks and encodes the text that goes into request addresses. A path piece is accepted or
 * refused as it stands, while query names and values are percent-encoded.
 */
#include "backend/url_pieces.hpp"

namespace backend {

namespace {

bool isAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool isSafePathPiece(std::string_view piece) {
  if (piece.empty() || piece.size() > 128) return false;
  for (const char c : piece) {
    if (!isAsciiAlnum(c) && c != '_') return false;
  }
  return true;
}

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Worst case: every byte becomes three characters.
  out.reserve(text.size() * 3);
  for (const char c : text) {
    if (isAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      // Unsigned first, since a negative char would index outside kHex. Byte 0xE9 gives "%E9".
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string queryString(const std::vector<std::pair<std::string, std::string>>& parameters) {
  std::string out;
  for (const auto& [name, value] : parameters) {
    // An empty `out` marks the first parameter, which gets the '?'.
    out += out.empty() ? '?' : '&';
    out += percentEncode(name);
    out += '=';
    out += percentEncode(value);
  }
  return out;
}

}  // namespace backend

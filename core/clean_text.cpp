/*
 * Walks texts one UTF-8 character at a time, either dropping what is unwanted or reporting that it
 * is there. `cleanText` and `hasControlCharacters` share `decodeAt` for well-formedness and
 * `isControl` for the forbidden ranges, so they agree on what is bad except for the line breaks
 * each may allow.
 */
#include "core/clean_text.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace core {
namespace {

struct Decoded {
  char32_t code;
  std::size_t length;
};

// The character at the start of `text`, or nothing when its bytes are no
// well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF
// included).
std::optional<Decoded> decodeAt(std::string_view text) {
  // Reads the first byte unconditionally, so `text` must not be empty; both callers loop only
  // while it is not.
  const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return Decoded{lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // `least` catches overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte form must reach.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return Decoded{code, length};
}

bool isLineBreak(char32_t code) { return code == U'\n' || code == U'\r' || code == U'\t'; }

bool isControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string cleanText(std::string_view text, std::size_t maxBytes, bool keepLineBreaks) {
  std::string clean;
  clean.reserve(std::min(text.size(), maxBytes));
  while (!text.empty()) {
    const std::optional<Decoded> next = decodeAt(text);
    // A malformed byte is skipped alone, so decoding picks up again at the next valid character.
    const std::size_t length = next ? next->length : 1;
    if (next && (!isControl(next->code) || (keepLineBreaks && next->code == U'\n'))) {
      // Stops instead of skipping, so no shorter character from further on slips in after the gap:
      // "abc€" cut to 4 bytes gives "abc".
      if (clean.size() + length > maxBytes) break;
      clean.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return clean;
}

bool hasControlCharacters(std::string_view text, bool allowLineBreaks) {
  while (!text.empty()) {
    const std::optional<Decoded> next = decodeAt(text);
    if (!next) return true;
    if (isControl(next->code) && !(allowLineBreaks && isLineBreak(next->code))) return true;
    text.remove_prefix(next->length);
  }
  return false;
}

}  // namespace core

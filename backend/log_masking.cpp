/*
 * Turns headers and JSON into log text with the secrets masked. Header names are checked against a
 * short list here, JSON field names by isSecretField. maskSecrets returns a masked copy of a whole
 * value, while describeJson writes masked text directly through LineWriter and gives up soon after
 * its limit, so a huge value is not written out in full.
 */
#include "backend/log_masking.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "backend/secret_fields.hpp"

namespace backend {

namespace {

constexpr std::string_view kMask = "***";

bool sameLetters(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool isSecretHeader(std::string_view name) {
  return sameLetters(name, "X-Parse-Session-Token") || sameLetters(name, "X-Parse-REST-API-Key");
}

std::string scalarText(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes JSON as dump() would, secrets masked, and stops once the text is
// longer than the limit.
struct LineWriter {
  std::string& out;
  std::size_t limit;

  // Text of exactly the limit still counts as whole; only more than that is cut.
  bool full() const { return out.size() > limit; }

  // False when it stopped at the limit.
  bool write(const nlohmann::json& value) {
    if (value.is_object()) {
      out += '{';
      bool first = true;
      for (const auto& [name, field] : value.items()) {
        if (!first) out += ',';
        first = false;
        out += scalarText(nlohmann::json(name));
        out += ':';
        // The name is tested before the value is touched, so a secret never enters the text, not
        // even in a part cut off later.
        if (isSecretField(name)) {
          out += '"';
          out += kMask;
          out += '"';
        } else if (!write(field)) {
          return false;
        }
        if (full()) return false;
      }
      out += '}';
    } else if (value.is_array()) {
      out += '[';
      bool first = true;
      for (const auto& entry : value) {
        if (!first) out += ',';
        first = false;
        if (!write(entry) || full()) return false;
      }
      out += ']';
    } else {
      // A scalar is written whole before the limit is checked, so the text can overshoot;
      // describeJson trims it.
      out += scalarText(value);
    }
    return !full();
  }
};

}  // namespace

nlohmann::json maskSecrets(const nlohmann::json& value) {
  if (value.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, field] : value.items()) {
      // A secret field is masked whole, even when it holds an object or array.
      out[name] = isSecretField(name) ? nlohmann::json(kMask) : maskSecrets(field);
    }
    return out;
  }
  if (value.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& entry : value) out.push_back(maskSecrets(entry));
    return out;
  }
  return value;
}

std::string describeHeaders(const port::Headers& headers) {
  std::string out;
  for (const auto& [name, value] : headers) {
    if (!out.empty()) out += ", ";
    out += name;
    out += ": ";
    out += isSecretHeader(name) ? kMask : std::string_view(value);
  }
  return out;
}

std::string describeJson(const nlohmann::json& value, std::size_t limit, std::optional<std::size_t> wholeSize) {
  std::string text;
  if (!LineWriter{text, limit}.write(value)) {
    text.resize(limit);
    // Not inside a UTF-8 sequence.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    // The lead byte goes too, even if its sequence was complete. With limit 3, a quoted "é" is cut
    // to the quote and its two bytes, and only the quote stays.
    if (!text.empty() && (static_cast<unsigned char>(text.back()) & 0x80) != 0) text.pop_back();
    // The note comes on top of the limit, so the result can be longer than it.
    text += wholeSize ? "... (" + std::to_string(*wholeSize) + " bytes)" : std::string("... (cut)");
  }
  return text;
}

}  // namespace backend

#include "platform/port/json_reader.hpp"

namespace port {
namespace {

// Whether the arrays and objects of the text nest at most `limit` deep,
// brackets inside strings aside. Exact for any valid JSON; whatever else it
// says of other text, the parser refuses that text anyway.
bool nestsWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > limit) return false;
        break;
      case ']':
      case '}':
        --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

nlohmann::json readJson(std::string_view text, int depthLimit) {
  if (!nestsWithin(text, depthLimit)) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace port

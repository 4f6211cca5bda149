#include "platform/port/json_reader.hpp"

#include <cstdint>
#include <memory>
#include <string>

#ifndef APP_JSON_WITHOUT_SIMDJSON
#include <simdjson.h>
#endif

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

// The JSON library's own reading: exact, and the judge of every text the
// fast reader below does not take. A NUL byte is no JSON anywhere (the
// library would stop reading there and take what stood before).
nlohmann::json readSlowly(std::string_view text, int depthLimit) {
  if (text.find('\0') != std::string_view::npos || !nestsWithin(text, depthLimit)) {
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

#ifndef APP_JSON_WITHOUT_SIMDJSON
// Copies a value of the fast reader's document into the app's value type,
// as the JSON library would have read it (a number without sign or point is
// unsigned there). False when it nests deeper than `limit` (`depth` is the
// number of arrays and objects around `element`).
bool copyInto(simdjson::dom::element element, nlohmann::json& out, int depth, int limit) {
  using simdjson::dom::element_type;
  switch (element.type()) {
    case element_type::ARRAY: {
      if (depth >= limit) return false;
      const simdjson::dom::array array = element.get_array().value_unsafe();
      out = nlohmann::json::array();
      auto& items = out.get_ref<nlohmann::json::array_t&>();
      items.reserve(array.size());
      for (const simdjson::dom::element item : array) {
        if (!copyInto(item, items.emplace_back(), depth + 1, limit)) return false;
      }
      return true;
    }
    case element_type::OBJECT: {
      if (depth >= limit) return false;
      out = nlohmann::json::object();
      auto& fields = out.get_ref<nlohmann::json::object_t&>();
      const simdjson::dom::object object = element.get_object().value_unsafe();
      // A name given twice keeps its last value, as with the JSON library.
      for (const simdjson::dom::key_value_pair field : object) {
        if (!copyInto(field.value, fields[std::string(field.key)], depth + 1, limit)) return false;
      }
      return true;
    }
    case element_type::INT64: {
      const std::int64_t value = element.get_int64().value_unsafe();
      if (value >= 0) {
        out = static_cast<std::uint64_t>(value);
      } else {
        out = value;
      }
      return true;
    }
    case element_type::UINT64:
      out = element.get_uint64().value_unsafe();
      return true;
    case element_type::DOUBLE:
      out = element.get_double().value_unsafe();
      return true;
    case element_type::STRING:
      out = std::string(element.get_string().value_unsafe());
      return true;
    case element_type::BOOL:
      out = element.get_bool().value_unsafe();
      return true;
    case element_type::NULL_VALUE:
      out = nullptr;
      return true;
  }
  return false;
}

// Above this size a text gets a parser of its own, so that one large
// answer does not keep its buffers for the rest of the run.
constexpr std::size_t kKeptParserBytes = 4 * 1024 * 1024;
#endif

}  // namespace

nlohmann::json readJson(std::string_view text, int depthLimit) {
#ifdef APP_JSON_WITHOUT_SIMDJSON
  // A build without the fast reader (WebAssembly): the library reads all.
  return readSlowly(text, depthLimit);
#else
  // The fast reader takes the answers it reads exactly (any valid JSON text
  // but a few corner cases such as integers beyond 64 bits or a byte order
  // mark); whatever it refuses goes to the JSON library, which decides.
  thread_local simdjson::dom::parser kept;
  std::unique_ptr<simdjson::dom::parser> own;
  simdjson::dom::parser* parser = &kept;
  if (text.size() > kKeptParserBytes) {
    own = std::make_unique<simdjson::dom::parser>();
    parser = own.get();
  }
  simdjson::dom::element root;
  if (parser->parse(text.data(), text.size(), /*realloc_if_needed=*/true).get(root) == simdjson::SUCCESS) {
    nlohmann::json value;
    if (copyInto(root, value, 0, depthLimit)) return value;
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  return readSlowly(text, depthLimit);
#endif
}

}  // namespace port

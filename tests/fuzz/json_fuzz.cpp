// The JSON reader of outside text: its fast reader and the JSON library's
// own must read every text alike (the same value, of the same kinds, or
// both refuse it), within the depth limit (any limit from 1 up). Two
// differences are meant: a lone "-0" reads as a zero without sign, and a
// text with a NUL byte is refused (the library stops reading at the NUL).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/port/json_reader.hpp"

namespace {

using nlohmann::json;

bool sameValue(const json& fast, const json& exact) {
  if (fast.is_discarded() || exact.is_discarded()) return fast.is_discarded() && exact.is_discarded();
  if (fast.type() != exact.type()) {
    // "-0": an integer zero there, an unsigned one here.
    return fast.is_number_unsigned() && exact.is_number_integer() && fast.get<std::uint64_t>() == 0 &&
           exact.get<std::int64_t>() == 0;
  }
  if (fast.is_object()) {
    if (fast.size() != exact.size()) return false;
    for (auto a = fast.begin(), b = exact.begin(); a != fast.end(); ++a, ++b) {
      if (a.key() != b.key() || !sameValue(*a, *b)) return false;
    }
    return true;
  }
  if (fast.is_array()) {
    if (fast.size() != exact.size()) return false;
    for (std::size_t i = 0; i < fast.size(); ++i) {
      if (!sameValue(fast[i], exact[i])) return false;
    }
    return true;
  }
  return fast == exact;
}

// The library's reading under the same depth limit.
json readExactly(std::string_view text, int limit) {
  if (text.find('\0') != std::string_view::npos) return json(json::value_t::discarded);
  int depth = 0;
  bool valid = true;
  json value = json::parse(
      text,
      [&](int level, json::parse_event_t event, json&) {
        if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) {
          depth = level + 1;
          if (depth > limit) valid = false;
        }
        return true;
      },
      /*allow_exceptions=*/false);
  if (!valid) return json(json::value_t::discarded);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the depth limit; the rest is the text.
  const int limit = 1 + data[0] % 12;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!sameValue(port::readJson(text, limit), readExactly(text, limit))) std::abort();
  if (!sameValue(port::readJson(text), readExactly(text, port::kJsonDepthLimit))) std::abort();
  return 0;
}

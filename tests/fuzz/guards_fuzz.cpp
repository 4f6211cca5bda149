// The guards of an event ("getGuards"), as any JSON: at most one per agent
// an event can book, each with an id and, if any, a photo with a clean web
// address.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/guard_list.hpp"
#include "core/record_fields.hpp"
#include "tests/fuzz/checked_answer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json result = fuzz_checks::readInput(data, size);
  if (result.is_discarded()) return 0;
  const auto guards = core::guardListOf({{"result", result}}, fuzz_checks::quietNote());
  if (!guards) {
    if (result.is_array()) std::abort();
    return 0;
  }
  if (!guards->is_array() || guards->size() > core::kMostGuards) std::abort();
  for (const nlohmann::json& guard : *guards) {
    if (core::textOf(guard, "objectId").empty()) std::abort();
    const auto photo = guard.find("userPhoto");
    if (photo != guard.end() && !photo->is_null() &&
        core::hasControlCharacters(core::textOf(*photo, "url"))) {
      std::abort();
    }
  }
  return 0;
}

// The spaced-title grammar ("S |2| I |2| G |2| N"): any text, parsed and then
// drawn word by word by the UI kit. Checks that every word is a non-empty
// run of word characters taken from the title in order, and that a gap is
// at most two digits.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/runtime.hpp"
#include "platform/sim/sim_device.hpp"
#include "qxlibs/qx.hpp"
#include "qxlibs/spaced_title.hpp"

namespace {

bool isWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 || std::ispunct(u) != 0;
}

// The kit on a simulated device, kept for the whole run.
struct Kit {
  sim::SimDevice device;
  engine::Runtime runtime{device, {320, 568}};
  qx::QX qx{runtime, [](std::string_view) {}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view title(reinterpret_cast<const char*>(data), size);

  std::size_t from = 0;
  for (const qx::TitleWord& word : qx::parseSpacedTitle(title)) {
    if (word.text.empty() || word.gapAfter < 0 || word.gapAfter > 99) std::abort();
    for (const char c : word.text) {
      if (!isWordChar(c)) std::abort();
    }
    const std::size_t at = title.find(word.text, from);
    if (at == std::string_view::npos) std::abort();
    from = at + word.text.size();
  }

  static Kit* kit = new Kit;  // lives to the end of the run
  const engine::GroupPtr group = kit->runtime.display().newGroup();
  kit->qx.modText(*group, std::string(title), 14, 10, 100, "Roboto-Thin", size % 2 == 0 ? "left" : "center");
  return 0;
}

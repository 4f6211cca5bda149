// The image-sheet descriptors: the nine built-in sheets looked up by any
// number and frame name, a descriptor made from any record (names, sizes,
// duplicates) and turned into the engine's sheet, and the packer that lays
// the sheets out, given any frames. Checks that a name finds the frame of
// that name, and that the packer keeps every frame it places inside the
// sheet and clear of the others.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "assets/image_sheet_conversion.hpp"
#include "assets/sheet_descriptor.hpp"
#include "assets/sheet_packer.hpp"
#include "assets/sheets.hpp"

namespace {

// A frame name, often one the sheets hold.
std::string frameName(FuzzedDataProvider& input) {
  if (input.ConsumeBool()) {
    const assets::SheetDescriptor* sheet = assets::sheetInfo(input.ConsumeIntegralInRange(1, assets::kSheetCount));
    const auto& frames = sheet->getSheet().frames;
    // Each built-in sheet needs at least one frame here: with none, size() - 1 would wrap around
    // to a huge upper bound.
    return frames[input.ConsumeIntegralInRange<std::size_t>(0, frames.size() - 1)].name;
  }
  return input.ConsumeRandomLengthString(40);
}

void lookUpBuiltIn(FuzzedDataProvider& input) {
  const assets::SheetDescriptor* sheet = assets::sheetInfo(input.ConsumeIntegral<int>());
  if (sheet == nullptr) sheet = &assets::sheet1gfx();
  const std::string name = frameName(input);
  const assets::FrameData found = sheet->getFrameData(name);
  // Frame numbers count from 1 and 0 means not found, so number 3 is checked against frames[2].
  if (found.number != 0 && sheet->getSheet().frames[static_cast<std::size_t>(found.number - 1)].name != name) {
    std::abort();
  }
  (void)sheet->getFrameWidth(name);
  (void)sheet->getFrameHeight(name);
  (void)sheet->imageFile(static_cast<assets::Scale>(input.ConsumeIntegralInRange(0, 2)));
}

// Builds a descriptor and an engine sheet from one record, then asks both for the same names: they
// must agree on whether a name exists. Sizes may be zero or negative, and names may be empty or
// repeated.
void describeAnyRecord(FuzzedDataProvider& input) {
  assets::SheetRecord record;
  record.sheetContentWidth = input.ConsumeIntegral<int>();
  record.sheetContentHeight = input.ConsumeIntegral<int>();
  const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 40);
  for (std::size_t i = 0; i < count; ++i) {
    assets::SheetFrame frame;
    frame.name = input.ConsumeRandomLengthString(12);
    frame.x = input.ConsumeIntegral<int>();
    frame.y = input.ConsumeIntegral<int>();
    frame.width = input.ConsumeIntegral<int>();
    frame.height = input.ConsumeIntegral<int>();
    if (input.ConsumeBool()) frame.trim = assets::Trim{0, 0, frame.width, frame.height};
    record.frames.push_back(std::move(frame));
  }
  const assets::SheetDescriptor sheet(input.ConsumeIntegral<int>(), record);
  const engine::SheetPtr engineSheet = assets::makeImageSheet(sheet, input.ConsumeBool() ? "res" : "");
  for (int i = 0; i < 8 && input.remaining_bytes() > 0; ++i) {
    const std::string name = input.ConsumeRandomLengthString(12);
    const std::optional<int> number = sheet.getFrameIndex(name);
    // Comparing names, not positions, accepts whichever of several equally named frames is found.
    // A number outside the record makes at() throw, which ends the run as a failure too.
    if (number && record.frames.at(static_cast<std::size_t>(*number - 1)).name != name) std::abort();
    const std::optional<int> inEngine = engineSheet->frameNumber(name);
    if (number.has_value() != inEngine.has_value()) std::abort();
    (void)engineSheet->frame(input.ConsumeIntegral<int>());
  }
}

struct Box {
  // Wider than int, so that a position plus the spacing and a size near the int limits cannot
  // overflow.
  long long x0, y0, x1, y1;
};

// Far edges are exclusive: a box ending at 10 and one beginning at 10 touch without overlapping.
bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

void packAnyFrames(FuzzedDataProvider& input) {
  const bool anySize = input.ConsumeBool();
  const auto size = [&] { return anySize ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange(0, 600); };
  const int width = size();
  const int height = size();
  const assets::PackRules rules{.margin = input.ConsumeIntegralInRange(0, 8), .spacing = input.ConsumeIntegralInRange(0, 8)};
  std::vector<assets::PackItem> items(input.ConsumeIntegralInRange<std::size_t>(0, 48));
  for (assets::PackItem& item : items) {
    item.width = size();
    item.height = size();
    if (input.ConsumeProbability<double>() < 0.1) item.pinned = assets::Position{size(), size()};
  }
  const auto placed = assets::packSheet(items, width, height, rules);
  if (!placed) return;
  if (placed->size() != items.size()) std::abort();
  const long long s = rules.spacing;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A pinned item brings its own position, so it is not held to the margins and edges. It still
    // counts as an obstacle in the inner loop.
    if (items[i].pinned) continue;
    const assets::Position at = (*placed)[i];
    // The box includes the spacing on its right and bottom, so boxes that stay apart prove the gap
    // as well. With spacing 2, a frame 10 wide at x 4 gives 4 to 16, and its right neighbour may
    // begin at 16.
    const Box box{at.x, at.y, at.x + s + items[i].width, at.y + s + items[i].height};
    // The spacing on both sides cancels out, so a frame may end exactly at the sheet's right or
    // bottom edge; the margin is checked only at the left and top.
    if (at.x < rules.margin || at.y < rules.margin || box.x1 > width + s || box.y1 > height + s) std::abort();
    // Starts at 0 instead of i + 1, because a pinned item earlier in the list was skipped above
    // and would otherwise never be compared.
    for (std::size_t j = 0; j < items.size(); ++j) {
      if (j == i) continue;
      const assets::Position other = (*placed)[j];
      const Box otherBox{other.x, other.y, other.x + s + items[j].width, other.y + s + items[j].height};
      if (overlap(box, otherBox)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0: lookUpBuiltIn(input); break;
    case 1: describeAnyRecord(input); break;
    default: packAnyFrames(input); break;
  }
  return 0;
}

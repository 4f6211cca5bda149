/*
 * Builds the descriptors of all sheets from the catalogue and hands them out. On the first request
 * each catalogue sheet is packed into frame corners, joined with its names and sizes into a
 * record, and wrapped in a descriptor. The accessors all read that one constant vector, so the
 * pointers and references they return stay valid as long as it does.
 */
#include "assets/sheets.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "assets/frame_catalogue.hpp"
#include "assets/sheet_packer.hpp"

namespace assets {
namespace {

// The packer answers in item order, whatever order it placed the frames in, so `corners[i]`
// belongs to `sheet.frames[i]` and the frame numbers follow the catalogue.
SheetRecord layOut(const SheetCatalogue& sheet) {
  std::vector<PackItem> items;
  items.reserve(sheet.frames.size());
  for (const CatalogueFrame& frame : sheet.frames) {
    items.push_back({frame.width, frame.height, frame.at});
  }
  // The catalogue is known to fit (the asset tests pack every sheet); were it
  // ever not to, the frames would stay at the corner rather than vanish.
  const std::vector<Position> corners =
      packSheet(items, sheet.contentWidth, sheet.contentHeight, sheet.packing)
          .value_or(std::vector<Position>(items.size()));

  SheetRecord record{{}, sheet.contentWidth, sheet.contentHeight};
  record.frames.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CatalogueFrame& frame = sheet.frames[i];
    std::optional<Trim> trim;
    if (sheet.trimFields) trim = Trim{0, 0, frame.width, frame.height};
    record.frames.push_back(
        {std::string(frame.name), corners[i].x, corners[i].y, frame.width, frame.height, trim});
  }
  return record;
}

const std::vector<SheetDescriptor>& descriptors() {
  // A local static is initialised once even if several threads arrive together; the others wait
  // for the finished vector.
  static const std::vector<SheetDescriptor> built = [] {
    std::vector<SheetDescriptor> sheets;
    for (const SheetCatalogue& sheet : frameCatalogue()) {
      sheets.emplace_back(sheet.number, layOut(sheet));
    }
    return sheets;
  }();
  return built;
}

}  // namespace

std::span<const SheetDescriptor> allSheets() { return descriptors(); }

const SheetDescriptor* sheetInfo(int number) {
  if (number < 1 || number > kSheetCount) return nullptr;
  // Sheet 9 is at index 8. This relies on the catalogue listing its sheets in number order, at
  // least `kSheetCount` of them.
  return &descriptors()[static_cast<std::size_t>(number - 1)];
}

// These dereference without a check because 1 to 9 lie within `kSheetCount`; lowering that
// constant would make the last ones dereference null.
const SheetDescriptor& sheet1gfx() { return *sheetInfo(1); }
const SheetDescriptor& sheet2gfx() { return *sheetInfo(2); }
const SheetDescriptor& sheet3gfx() { return *sheetInfo(3); }
const SheetDescriptor& sheet4gfx() { return *sheetInfo(4); }
const SheetDescriptor& sheet5gfx() { return *sheetInfo(5); }
const SheetDescriptor& sheet6gfx() { return *sheetInfo(6); }
const SheetDescriptor& sheet7gfx() { return *sheetInfo(7); }
const SheetDescriptor& sheet8gfx() { return *sheetInfo(8); }
const SheetDescriptor& sheet9gfx() { return *sheetInfo(9); }

}  // namespace assets

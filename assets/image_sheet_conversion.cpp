#include "assets/image_sheet_conversion.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace assets {

engine::SheetPtr makeImageSheet(const SheetDescriptor& descriptor) {
  const SheetRecord& record = descriptor.getSheet();
  std::vector<engine::ImageSheet::Frame> frames;
  frames.reserve(record.frames.size());
  for (const SheetFrame& frame : record.frames) {
    frames.push_back({frame.name, frame.x, frame.y, frame.width, frame.height});
  }
  return std::make_shared<const engine::ImageSheet>(descriptor.imageFile(), std::move(frames),
                                                    record.sheetContentWidth,
                                                    record.sheetContentHeight);
}

}  // namespace assets

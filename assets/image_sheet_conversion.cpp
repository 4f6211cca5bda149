/*
 * Turns a sheet descriptor into a shared, immutable engine sheet by copying each frame's name and
 * rectangle in order and passing on the base image's size.
 */
#include "assets/image_sheet_conversion.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace assets {

engine::SheetPtr makeImageSheet(const SheetDescriptor& descriptor,
                                const std::filesystem::path& directory) {
  const SheetRecord& record = descriptor.getSheet();
  std::vector<engine::ImageSheet::Frame> frames;
  frames.reserve(record.frames.size());
  for (const SheetFrame& frame : record.frames) {
    frames.push_back({frame.name, frame.x, frame.y, frame.width, frame.height});
  }
  // The image name already begins with "gfx/", so `directory` is the parent of that folder: "res"
  // gives "res/gfx/sheet3gfx.png".
  const std::filesystem::path file = directory.empty() ? std::filesystem::path(descriptor.imageFile())
                                                        : directory / descriptor.imageFile();
  return std::make_shared<const engine::ImageSheet>(file, std::move(frames),
                                                    record.sheetContentWidth,
                                                    record.sheetContentHeight);
}

}  // namespace assets

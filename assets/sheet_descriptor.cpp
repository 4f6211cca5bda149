/*
 * Answers questions about one sheet by frame name. The constructor builds an index from name to
 * number once, and the lookups of number, width and height all go through it. A number less one is
 * the frame's position in the record, so the index and the record must keep the same order.
 */
#include "assets/sheet_descriptor.hpp"

#include <cstddef>
#include <utility>

namespace assets {

std::string_view scaleSuffix(Scale scale) {
  switch (scale) {
    case Scale::x2:
      return "@2x";
    case Scale::x4:
      return "@4x";
    case Scale::base:
      break;
  }
  return "";
}

SheetDescriptor::SheetDescriptor(int number, SheetRecord record)
    : number_(number), name_("sheet" + std::to_string(number) + "gfx"), record_(std::move(record)) {
  // Reads `record_`, because the parameter has been moved from by now. The frame at position 0
  // gets number 1.
  for (std::size_t i = 0; i < record_.frames.size(); ++i) {
    index_.emplace(record_.frames[i].name, static_cast<int>(i) + 1);
  }
}

std::string SheetDescriptor::imageFile(Scale scale) const {
  return "gfx/" + name_ + std::string(scaleSuffix(scale)) + ".png";
}

std::optional<int> SheetDescriptor::getFrameIndex(std::string_view frameName) const {
  const auto found = index_.find(frameName);
  if (found == index_.end()) return std::nullopt;
  return found->second;
}

FrameData SheetDescriptor::getFrameData(std::string_view frameName) const {
  const std::optional<int> number = getFrameIndex(frameName);
  // Number 0 belongs to no frame, so it tells an unknown name from a known one.
  if (!number) return {};
  const SheetFrame& frame = record_.frames[static_cast<std::size_t>(*number - 1)];
  return {*number, frame.width, frame.height};
}

int SheetDescriptor::getFrameWidth(std::string_view frameName) const {
  return getFrameData(frameName).width;
}

int SheetDescriptor::getFrameHeight(std::string_view frameName) const {
  return getFrameData(frameName).height;
}

}  // namespace assets

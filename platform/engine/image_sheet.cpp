/*
 * Looks up frames in a sheet by number or name, and picks and builds the file name of the denser
 * image variant. Frame numbers start at 1 while the vector starts at 0, so both lookups shift by
 * one.
 */
#include "platform/engine/image_sheet.hpp"

#include <utility>

namespace engine {

ImageSheet::ImageSheet(std::filesystem::path file, std::vector<Frame> frames, int contentWidth,
                       int contentHeight)
    : file_(std::move(file)),
      frames_(std::move(frames)),
      contentWidth_(contentWidth),
      contentHeight_(contentHeight) {}

const ImageSheet::Frame* ImageSheet::frame(int number) const {
  if (number < 1 || number > frameCount()) return nullptr;
  return &frames_[static_cast<std::size_t>(number - 1)];
}

// Scans in sheet order, so the first of several frames sharing a name wins.
std::optional<int> ImageSheet::frameNumber(const std::string& name) const {
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    if (frames_[i].name == name) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

std::string resolutionSuffix(double pixelsPerUnit) {
  // The highest threshold is tested first: 3.0 gives "@4x", 2.0 falls through to "@2x".
  if (pixelsPerUnit >= 2.1) return "@4x";
  if (pixelsPerUnit >= 1.1) return "@2x";
  return {};
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
  if (suffix.empty() || !file.has_filename()) return file;
  std::filesystem::path name = file.stem();
  name += suffix;
  name += file.extension();
  return file.parent_path() / name;
}

}  // namespace engine

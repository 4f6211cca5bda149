#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One image file holding many frames. Frame rectangles are in pixels of the
// base image, which are also content units; the device draws a frame from
// the "@2x" or "@4x" variant of the file when the screen is dense enough.
class ImageSheet {
 public:
  struct Frame {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  ImageSheet(std::filesystem::path file, std::vector<Frame> frames, int contentWidth,
             int contentHeight);

  const std::filesystem::path& file() const { return file_; }
  int contentWidth() const { return contentWidth_; }
  int contentHeight() const { return contentHeight_; }
  int frameCount() const { return static_cast<int>(frames_.size()); }

  // Frames are numbered from 1. Null for a number outside the sheet.
  const Frame* frame(int number) const;
  // The number of the frame of that name, if any.
  std::optional<int> frameNumber(const std::string& name) const;

 private:
  std::filesystem::path file_;
  std::vector<Frame> frames_;
  int contentWidth_;
  int contentHeight_;
};

using SheetPtr = std::shared_ptr<const ImageSheet>;

// The file suffix of the image variant a screen of this density shows:
// "@4x" from 2.1 pixels per content unit, "@2x" from 1.1, else none.
std::string resolutionSuffix(double pixelsPerUnit);

// `file` with the suffix put before its extension: "a/b.png" -> "a/b@2x.png".
std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix);

}  // namespace engine

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace assets {

// A frame's place in its untrimmed source picture. No frame of ours is
// trimmed, so where a sheet carries these they are 0, 0 and the frame's size.
struct Trim {
  int sourceX = 0;
  int sourceY = 0;
  int sourceWidth = 0;
  int sourceHeight = 0;

  friend bool operator==(const Trim&, const Trim&) = default;
};

// One frame of a sheet: its top left corner in the base image and its size,
// in pixels of the base image, which are also content units.
struct SheetFrame {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::optional<Trim> trim;

  friend bool operator==(const SheetFrame&, const SheetFrame&) = default;
};

// What the image-sheet loader is given: the frames in number order (frame
// n is frames[n - 1]) and the size of the base image.
struct SheetRecord {
  std::vector<SheetFrame> frames;
  int sheetContentWidth = 0;
  int sheetContentHeight = 0;
};

}  // namespace assets

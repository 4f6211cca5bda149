/*
 * Sizes the photo's frame from the visible area, then finds the turn and scale that make a photo
 * cover it.
 */
#include "screens/onboarding/photo_fit.hpp"

#include <algorithm>
#include <utility>

namespace screens {
namespace {

constexpr double kWidthShare = 0.8;
constexpr double kHeightShare = 0.6;
constexpr double kWidthCap = 600;

}  // namespace

port::Size photoFrame(port::Size visible, bool capped) {
  port::Size frame{visible.width * kWidthShare, visible.height * kHeightShare};
  if (capped && frame.width > kWidthCap) {
    // Uses the width before it is capped: 1000 x 1000 visible gives 800 x 600, then 600 x 450.
    frame.height *= kWidthCap / frame.width;
    frame.width = kWidthCap;
  }
  return frame;
}

PhotoPlacement fitPhoto(port::PixelSize photo, port::Size frame) {
  PhotoPlacement placement;
  double width = photo.width;
  double height = photo.height;
  if (width > height) {
    placement.rotation = 90;
    std::swap(width, height);
  }
  // The larger ratio fills the frame both ways, letting one side overhang. An empty photo keeps
  // the default scale.
  if (width > 0 && height > 0) placement.scale = std::max(frame.width / width, frame.height / height);
  return placement;
}

}  // namespace screens

/*
 * Works out document photo geometry without keeping any state. photoFrame sizes the frame from the
 * visible area, fitPhoto turns and scales a photo to cover it, and uploadCut needs both results to
 * find which of the photo's pixels are seen.
 */
#include "screens/onboarding/photo_fit.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace screens {
namespace {

constexpr double kWidthShare = 0.8;
constexpr double kHeightShare = 0.6;
constexpr double kWidthCap = 600;

}  // namespace

port::Size photoFrame(port::Size visible, bool capped) {
  port::Size frame{visible.width * kWidthShare, visible.height * kHeightShare};
  // A visible area of 1000 by 1000 gives 800 by 600, which the cap turns into 600 by 450.
  if (capped && frame.width > kWidthCap) {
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
  // A photo without width or height keeps scale 1, which avoids a division by zero.
  if (width > 0 && height > 0) placement.scale = std::max(frame.width / width, frame.height / height);
  return placement;
}

UploadCut uploadCut(port::PixelSize photo, port::Size frame, const PhotoPlacement& placement) {
  double width = photo.width;
  double height = photo.height;
  if (placement.rotation != 0) std::swap(width, height);
  const double shownWidth = std::min(width, frame.width / placement.scale);
  const double shownHeight = std::min(height, frame.height / placement.scale);
  UploadCut cut;
  cut.area = {(width - shownWidth) / 2, (height - shownHeight) / 2, (width + shownWidth) / 2,
              (height + shownHeight) / 2};
  // A 4000 by 3000 photo, turned to 3000 by 4000, has scale 0.1 in a 300 by 400 frame; all of it
  // is shown, and a shrink of 0.5 gives 1500 by 2000 pixels.
  const double shrink = std::min(1.0, kUploadLongSide / std::max(shownWidth, shownHeight));
  cut.pixels = {static_cast<int>(std::lround(shownWidth * shrink)), static_cast<int>(std::lround(shownHeight * shrink))};
  return cut;
}

}  // namespace screens

#pragma once

#include "platform/port/geometry.hpp"
#include "platform/port/image_info.hpp"

namespace screens {

// The frame a document photo is cut to: 80 % of the visible width by 60 %
// of its height, in layout units; with `capped`, a frame wider than 600
// units is scaled down to 600 wide, its height by the same factor.
port::Size photoFrame(port::Size visible, bool capped);

// How a photo of that pixel size is laid on the screen to cover the frame:
// turned by 90 degrees when it is wider than high (so that every stored
// photo is portrait), then scaled by the larger of the two ratios of frame
// to photo (the photo measured after its turn).
struct PhotoPlacement {
  double rotation = 0;  // degrees, clockwise
  double scale = 1;
};
PhotoPlacement fitPhoto(port::PixelSize photo, port::Size frame);

// What is uploaded of a photo for the approver: the part the frame shows
// (in the turned photo's pixels) at the photo's own resolution, its longer
// side brought down to at most kUploadLongSide pixels; never enlarged.
inline constexpr int kUploadLongSide = 2000;
struct UploadCut {
  port::Rect area;
  port::PixelSize pixels;
};
UploadCut uploadCut(port::PixelSize photo, port::Size frame, const PhotoPlacement& placement);

}  // namespace screens

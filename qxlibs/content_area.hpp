#pragma once

#include "platform/port/device_info.hpp"
#include "platform/port/geometry.hpp"

namespace qx {

// The logical content area for a screen of this shape. With the aspect ratio
// taken as pixel height over pixel width: the width is 320 when the ratio is
// above 1.5, else 480 / ratio rounded up; the height is 480 when the ratio is
// below 1.5, else 320 x ratio rounded up.
port::Size contentAreaFor(port::ScreenPixels screen);

}  // namespace qx

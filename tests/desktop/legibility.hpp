#pragma once

#include <string>
#include <vector>

#include "platform/engine/stage.hpp"
#include "platform/qt/window/device_window.hpp"

namespace desktop::testing {

// A text of the screen whose contrast with what is drawn behind it is under
// the WCAG 2.2 AA figure: 4.5:1, or 3:1 for large text (24 units, or 18.66
// in a bold face).
struct IllegibleText {
  std::string text;
  double ratio = 0;   // the contrast found
  double needed = 0;  // the figure it needs
};

// Measures every text of the stage as the window draws it, at four times
// its density. The window is painted without the text, and with it in black or
// white to find its pixels. A text that nothing covers: its colour, laid
// with its alpha over what is drawn behind each pixel, against that pixel
// (the lowest tenth of the ratios). A text that something is drawn over
// (a picker's shading): the text as drawn against what is drawn there
// without it, at the pixels it covers most (the upper tenth). Texts under a
// shown modal layer (a pop-up's shade, the wait overlay) are not read while
// it is up and are left out, as are texts that draw no pixel (clipped, off
// the window, blank).
std::vector<IllegibleText> illegibleTexts(DeviceWindow& window, engine::Stage& stage);

// One line per text, for a failure message.
std::string describe(const std::vector<IllegibleText>& texts);

}  // namespace desktop::testing

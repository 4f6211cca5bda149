#pragma once

#include "platform/engine/stage.hpp"
#include "platform/port/device_info.hpp"
#include "platform/port/geometry.hpp"

// Where the app's content lands on the browser page, and what the page says
// of the phone's keyboard. The canvas covers the page from its top-left
// corner, so a point of the canvas is a point of the page.
namespace web {

// A rectangle in content units as CSS pixels of the page (`ratio`: device
// pixels per CSS pixel).
port::Rect contentToPage(const engine::ContentMapping& mapping, double ratio, const port::Rect& content);

// CSS pixels of the page per content unit: a control's font sizes given in
// content units are this many pixels each.
double pagePixelsPerUnit(const engine::ContentMapping& mapping, double ratio);

// What the browser tells of its viewports, in CSS pixels.
struct ViewportReading {
  bool touchScreen = false;  // the page's main pointer is a finger
  double layoutHeight = 0;   // window.innerHeight
  double visualHeight = 0;   // window.visualViewport: its height and top
  double visualTop = 0;
  double ratio = 1;          // device pixels per CSS pixel
};

// How much of the page's bottom a keyboard covers at least before it counts
// as one (a browser's own bars come and go by less).
constexpr double kLeastKeyboardCss = 120;
// The share of the screen taken for the keyboard before the browser has
// shown it once: a field's editing begins before the keyboard rises.
constexpr double kExpectedKeyboardShare = 0.4;

// Whether the reading shows a keyboard up now.
bool keyboardShown(const ViewportReading& reading);

// The on-screen keyboard of a touch screen: the height the visual viewport
// now leaves uncovered at the bottom, or, while none is up, `lastPixels`
// (what it covered the last time, 0 for never) or the expected share of a
// screen `screenPixels` high. A page without a touch screen has none.
port::ScreenKeyboard screenKeyboardOf(const ViewportReading& reading, int lastPixels, int screenPixels);

}  // namespace web

#pragma once

#include <string>

#include "core/app.hpp"
#include "platform/engine/widgets/scroll_view.hpp"

namespace screens {

// Page images shown one under the other: page i is the file `stem` + i +
// `extension` (from 1), or `stem` + `extension` alone for a single page
// without a number.
struct PageSet {
  const char* stem;
  const char* extension;
  int pages;
  double width;
  double height;
  bool numbered = true;

  std::string file(int page) const;
};

// A vertical scroll view from `top` to the bottom of the visible area, the
// pages stacked in it from its top, each centred across, without gaps.
engine::ScrollViewPtr addPageStack(core::App& app, engine::Group& group, const PageSet& pages, double top);

}  // namespace screens

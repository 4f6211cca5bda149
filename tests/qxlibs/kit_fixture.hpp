#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "qxlibs/qx.hpp"
#include "tests/support/harness.hpp"

// Readable values in failure messages.
namespace port {
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "[" << r.xMin << ", " << r.yMin << " .. " << r.xMax << ", " << r.yMax << "]";
}
}  // namespace port

namespace qx_testing {

// The kit loaded on a simulated device, with its diagnostic output kept.
struct KitTest : ::testing::Test {
  testing_support::Harness h;
  std::vector<std::string> printed;
  qx::QX kit{h.runtime(), [this](std::string_view line) { printed.emplace_back(line); }};
};

// A screen covered by one touchable rectangle that counts the taps it gets.
struct TapCounter {
  int taps = 0;
  testing_support::SceneScript script;

  explicit TapCounter(testing_support::Harness& h) {
    script.create = [this, &h](engine::Scene& scene, const engine::SceneEvent&) {
      auto pad = h.display().newRect(160, 284, 320, 568, &scene.view());
      pad->setTouchListener([this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) ++taps;
        return true;
      });
    };
  }
};

}  // namespace qx_testing

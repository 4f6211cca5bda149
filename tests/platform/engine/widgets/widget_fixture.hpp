#pragma once

#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/image_sheet.hpp"
#include "platform/engine/stage.hpp"
#include "platform/engine/transitions.hpp"
#include "platform/engine/widgets/widget_support.hpp"
#include "platform/sim/fixed_text_measurer.hpp"
#include "platform/sim/sim_loop.hpp"

namespace engine::widget_test {

// Frame numbers of the test sheet.
enum Frame : int {
  kButtonUp = 1,    // 100 x 40
  kButtonDown,      // 100 x 40
  kBoxOff,          // 30 x 30
  kBoxOn,           // 30 x 30
  kHandle,          // 20 x 20
  kTrackLeft,       // 4 x 8
  kTrackMiddle,     // 1 x 8
  kTrackRight,      // 4 x 8
  kWheelBack,       // 10 x 10
  kWheelGlass,      // 10 x 10
};

inline SheetPtr testSheet() {
  return std::make_shared<ImageSheet>(
      "widgets.png",
      std::vector<ImageSheet::Frame>{
          {"button_up", 0, 0, 100, 40},   {"button_down", 0, 40, 100, 40},
          {"box_off", 100, 0, 30, 30},    {"box_on", 130, 0, 30, 30},
          {"handle", 100, 30, 20, 20},    {"track_left", 120, 30, 4, 8},
          {"track_middle", 124, 30, 1, 8}, {"track_right", 125, 30, 4, 8},
          {"wheel_back", 0, 80, 10, 10},  {"wheel_glass", 10, 80, 10, 10},
      },
      256, 256);
}

// A stage on a 320 x 480 content area, transitions on the simulated
// device's loop (moved by the test), and fingers to touch it with.
class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() { transitions.setClock(&clock); }

  void down(double x, double y, int id = 1) {
    starts_[id] = {x, y};
    send(TouchPhase::Began, x, y, id);
  }
  void move(double x, double y, int id = 1) { send(TouchPhase::Moved, x, y, id); }
  void up(double x, double y, int id = 1) { send(TouchPhase::Ended, x, y, id); }
  void cancel(double x, double y, int id = 1) { send(TouchPhase::Cancelled, x, y, id); }
  void tap(double x, double y, int id = 1) {
    down(x, y, id);
    up(x, y, id);
  }

  // Moves the clock and everything that runs on it.
  void advance(port::Millis ms) {
    clock.advance(ms);
    transitions.advanceTo(clock.uptimeMs());
    stage->onFrame(clock.uptimeMs());
  }

  sim::SimLoop clock{sim::SimLoop::Mode::Virtual, 1.8e9};
  sim::FixedTextMeasurer measurer;
  Transitions transitions;
  StagePtr stage = Stage::create(ContentMapping{{320, 480}, {320, 480}});
  WidgetContext context{transitions, measurer};
  SheetPtr sheet = testSheet();

 private:
  void send(TouchPhase phase, double x, double y, int id) {
    const port::Point start = starts_[id];
    stage->dispatch({phase, id, x, y, start.x, start.y, clock.uptimeMs(), nullptr});
  }
  std::map<int, port::Point> starts_;
};

}  // namespace engine::widget_test

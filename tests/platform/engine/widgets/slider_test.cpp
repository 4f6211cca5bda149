/*
 * Drives a slider with simulated touches, single steps and direct sets, and checks what comes out
 * of it. A test puts a slider on the fixture's stage, acts on it, then compares its value, the
 * centre of its handle and, in most tests, the phases its listener was told. On this track the
 * handle stands at x = 60 + 2 * value, so value and position check each other.
 */
#include "platform/engine/widgets/slider.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/engine/widgets/widget_fixture.hpp"

namespace engine::widget_test {
namespace {

// A 200-wide slider centred at (160, 300): value 0 at x 60, 100 at x 260.
class SliderTest : public WidgetTest {
 protected:
  // The listener appends to the fixture's one record, so events of successive sliders in a test
  // run together; a loop over cases has to clear it before acting.
  SliderPtr make(int value, std::function<int(int)> stands = {}) {
    return stage->insert(Slider::create(
        context, {.x = 160,
                  .y = 300,
                  .width = 200,
                  .sheet = sheet,
                  .handleFrame = kHandle,
                  .leftFrame = kTrackLeft,
                  .middleFrame = kTrackMiddle,
                  .rightFrame = kTrackRight,
                  .value = value,
                  .stands = std::move(stands),
                  .listener = [this](Slider&, SliderPhase phase, int v) {
                    heard.emplace_back(phase, v);
                  }}));
  }
  static double handleX(const Slider& slider) { return slider.handle()->contentBounds().center().x; }

  std::vector<std::pair<SliderPhase, int>> heard;
};

TEST_F(SliderTest, DraggingTheHandleSetsTheValueAlongTheTrack) {
  struct Case {
    double toX;
    int value;
  };
  // The value is (x - 60) / 2, held to 0..100 and rounded to the nearest whole: x 20 lies left of
  // the track and gives 0, while 161.5 gives 50.75 and so 51, which puts the handle at 162 and not
  // under the finger.
  const Case cases[] = {{60, 0}, {20, 0}, {160, 50}, {110, 25}, {260, 100}, {319, 100}, {161.5, 51}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toX);
    auto slider = make(50);
    heard.clear();
    down(160, 300);
    move((160 + c.toX) / 2, 305);
    move(c.toX, 310);
    up(c.toX, 310);
    EXPECT_EQ(slider->value(), c.value);
    EXPECT_DOUBLE_EQ(handleX(*slider), 60 + 2.0 * c.value);
    // Began, two Moved and Ended. The case that drags to 160 never leaves value 50 and still
    // expects four, so a Moved is told even when the value stays the same.
    ASSERT_EQ(heard.size(), 4U);
    EXPECT_EQ(heard.front(), std::make_pair(SliderPhase::Began, 50));
    EXPECT_EQ(heard[2], std::make_pair(SliderPhase::Moved, c.value));
    EXPECT_EQ(heard.back(), std::make_pair(SliderPhase::Ended, c.value));
    // Sliders of later cases take the same place; one left on the stage would lie there with them.
    slider->removeSelf();
  }
}

// A key or a wheel notch: to the next value that stands for another (the
// lowest of it on the way down), in steps of 5 when nothing is said; the
// ends hold, silently.
TEST_F(SliderTest, AStepGoesToTheNextValueThatStandsForAnother) {
  const auto agents = [](int v) { return v * 19 / 100 + 1; };  // 1 for 0-5, 2 for 6-10, 20 at 100
  struct Case {
    const char* what;
    int from;
    int direction;
    bool stands;
    int to;  // the same as `from`: nothing moves, nothing is heard
  };
  // Traced with 19 numbers to 100 values: from 11 (number 3) down, 10 stands for 2, whose lowest
  // value is 6. From 100 down, 99 stands for 19, which begins at 95. From 2 down no lower value
  // stands for another, so it stays at 2 and does not slide to 0.
  const Case cases[] = {
      {"up from the first", 0, 1, true, 6},   {"up within a number", 3, 1, true, 6},
      {"down to its lowest", 11, -1, true, 6}, {"down from a lowest", 6, -1, true, 0},
      {"up to the last", 99, 1, true, 100},   {"down from the last", 100, -1, true, 95},
      {"held at the top", 100, 1, true, 100}, {"held at the bottom", 2, -1, true, 2},
      {"plain up", 50, 1, false, 55},         {"plain down, held at 0", 3, -1, false, 0},
      {"plain at the top", 100, 1, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto slider = make(c.from, c.stands ? std::function<int(int)>(agents) : nullptr);
    heard.clear();
    slider->step(c.direction);
    EXPECT_EQ(slider->value(), c.to);
    EXPECT_DOUBLE_EQ(handleX(*slider), 60 + 2.0 * c.to);
    if (c.to == c.from) {
      EXPECT_TRUE(heard.empty());
    } else {
      // Unlike a drag, a step tells the new value already with Began, and no Moved comes between.
      EXPECT_EQ(heard, (std::vector<std::pair<SliderPhase, int>>{{SliderPhase::Began, c.to}, {SliderPhase::Ended, c.to}}));
    }
    slider->removeSelf();
  }
}

TEST_F(SliderTest, ATouchOnTheTrackBringsTheHandleToTheFinger) {
  auto slider = make(0);
  down(200, 302);
  // (200 - 60) / 2 = 70, set by the touch itself before any move.
  EXPECT_EQ(slider->value(), 70);
  EXPECT_DOUBLE_EQ(handleX(*slider), 200);
  up(200, 302);
  EXPECT_EQ(heard.back(), std::make_pair(SliderPhase::Ended, 70));
}

TEST_F(SliderTest, SetValuePlacesTheHandleWithinRangeSilently) {
  auto slider = make(0);
  EXPECT_DOUBLE_EQ(handleX(*slider), 60);
  slider->setValue(30);
  EXPECT_DOUBLE_EQ(handleX(*slider), 120);
  slider->setValue(140);
  EXPECT_EQ(slider->value(), 100);
  slider->setValue(-3);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_TRUE(heard.empty());
}

TEST_F(SliderTest, TrackCapsKeepTheirWidthAndTheMiddleStretches) {
  auto slider = make(50);
  std::vector<port::Rect> pieces;
  for (const DisplayPtr& child : slider->children()) {
    // The handle is an image too and has to be left out of the track's pieces.
    if (std::string(child->kind()) == "image" && child != slider->handle()) {
      pieces.push_back(child->contentBounds());
    }
  }
  // Left, top, right, bottom: the caps keep the 4 units of their frames, the 1-unit middle fills
  // the 192 between them, and the height of 8 is centred on y 300.
  const std::vector<port::Rect> expected = {
      {60, 296, 64, 304}, {64, 296, 256, 304}, {256, 296, 260, 304}};
  EXPECT_EQ(pieces, expected);
}

}  // namespace
}  // namespace engine::widget_test

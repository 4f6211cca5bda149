/*
 * Drives a button with simulated fingers on a test stage and checks the frame it shows, its label
 * and the callbacks it fires. The tests build a button, send down, move, up or cancel at stage
 * coordinates, and read the results straight away without moving the clock. The callbacks write to
 * the fixture's counters, so a loop that checks them for several buttons must clear them between
 * passes. Such loops also remove each button, leaving one at a time to take the touches.
 */
#include "platform/engine/widgets/button.hpp"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/shapes.hpp"
#include "tests/platform/engine/widgets/widget_fixture.hpp"

namespace engine::widget_test {
namespace {

constexpr port::Color kWhite{1, 1, 1, 1};
constexpr port::Color kGrey{0.5, 0.5, 0.5, 1};

// A 100 x 40 button centred at (160, 100): x 110..210, y 80..120.
class ButtonTest : public WidgetTest {
 protected:
  // The frames are given by name here, while the tests compare numbers: "button_up" is the first
  // entry of the test sheet and so resolves to kButtonUp, 1. The callbacks capture the fixture,
  // whose counters they change.
  ButtonPtr make(ButtonLabel label = {}) {
    auto button = stage->insert(Button::create(
        context, {.x = 160,
                  .y = 100,
                  .sheet = sheet,
                  .normalFrame = "button_up",
                  .pressedFrame = "button_down",
                  .label = std::move(label),
                  .onPress = [this](Button&) { ++presses; },
                  .onRelease = [this](Button& b) { released.push_back(b.id()); }}));
    return button;
  }
  static int frame(const Button& button) { return button.image()->fill().frame; }

  int presses = 0;
  std::vector<std::string> released;
};

TEST_F(ButtonTest, IsTheNormalFrameCentredOnItsPosition) {
  auto button = make();
  EXPECT_EQ(button->id(), "button");
  EXPECT_EQ(frame(*button), kButtonUp);
  EXPECT_EQ(button->contentBounds(), (port::Rect{110, 80, 210, 120}));
}

TEST_F(ButtonTest, ShowsThePressedFrameWhileTouchedAndReleasesInside) {
  auto button = make();
  down(150, 100);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(frame(*button), kButtonDown);
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(released.empty());

  // (200, 90) is away from the first touch but still within x 110..210 and y 80..120, so the press
  // holds and the lift counts as a release.
  move(200, 90);
  EXPECT_EQ(frame(*button), kButtonDown);
  up(200, 90);
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(frame(*button), kButtonUp);
  EXPECT_EQ(released, std::vector<std::string>{"button"});
}

struct Gesture {
  const char* name;
  std::vector<port::Point> moves;
  // Runs parallel to moves: entry i is the state expected after move i, so both lists need the
  // same length.
  std::vector<bool> pressedAfterMove;
  port::Point end;
  bool cancelled;
  bool releases;
};

TEST_F(ButtonTest, FollowsTheFingerInAndOutOfItsBounds) {
  // Edges are at x 210 and y 120. In the third row the last move, x 209, is inside and the button
  // is still pressed, but the lift at x 211 is outside, so the lift's own position decides the
  // release. The fourth row ends inside and still releases nothing, because it is a cancel.
  const Gesture gestures[] = {
      {"slide off and lift", {{160, 130}, {260, 100}}, {false, false}, {260, 100}, false, false},
      {"slide off and back", {{160, 20}, {120, 85}}, {false, true}, {120, 85}, false, true},
      {"lift just outside", {{209, 100}}, {true}, {211, 100}, false, false},
      {"cancelled inside", {{170, 100}}, {true}, {170, 100}, true, false},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    auto button = make();
    released.clear();
    down(160, 100);
    for (std::size_t i = 0; i < g.moves.size(); ++i) {
      move(g.moves[i].x, g.moves[i].y);
      EXPECT_EQ(button->isPressed(), g.pressedAfterMove[i]) << "after move " << i;
      EXPECT_EQ(frame(*button), g.pressedAfterMove[i] ? kButtonDown : kButtonUp);
    }
    if (g.cancelled) {
      cancel(g.end.x, g.end.y);
    } else {
      up(g.end.x, g.end.y);
    }
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(frame(*button), kButtonUp);
    EXPECT_EQ(released.size(), g.releases ? 1U : 0U);
    // Without this the next pass would stack a second button on the same spot.
    button->removeSelf();
  }
}

TEST_F(ButtonTest, KeepsItsTouchFromTheObjectsBeneathUnlessDisabled) {
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    std::vector<TouchPhase> beneath;
    // Covers the whole 320 x 480 stage and is inserted before the button, so it lies beneath it
    // and hears a touch only if the button lets it through.
    auto under = stage->insert(RectShape::create(320, 480));
    under->setAnchor(0, 0);
    under->setTouchListener([&](const TouchEvent& e) {
      beneath.push_back(e.phase);
      return true;
    });
    auto button = make();
    button->setEnabled(enabled);

    tap(160, 100);
    EXPECT_EQ(released.size(), enabled ? 1U : 0U);
    EXPECT_EQ(presses, enabled ? 1 : 0);
    EXPECT_FALSE(button->isPressed());
    if (enabled) {
      EXPECT_TRUE(beneath.empty());
    } else {
      EXPECT_FALSE(beneath.empty());
      EXPECT_EQ(beneath.front(), TouchPhase::Began);
    }
    // The listener refers to this pass's vector, so the shape has to leave the stage before the
    // next pass sends touches.
    stage->removeAll();
    released.clear();
    presses = 0;
  }
}

TEST_F(ButtonTest, LabelTakesThePressedColourWhileTouched) {
  auto button = make({.text = "Sign in", .color = kWhite, .pressedColor = kGrey});
  ASSERT_TRUE(button->label());
  EXPECT_EQ(button->label()->style().color, kWhite);
  down(160, 100);
  EXPECT_EQ(button->label()->style().color, kGrey);
  // x 300 is beyond the right edge at 210, so the label drops its pressed colour while the finger
  // is still down.
  move(300, 100);
  EXPECT_EQ(button->label()->style().color, kWhite);
  move(160, 100);
  EXPECT_EQ(button->label()->style().color, kGrey);
  up(160, 100);
  EXPECT_EQ(button->label()->style().color, kWhite);
}

TEST_F(ButtonTest, PlacesItsLabelByAlignment) {
  struct Case {
    const char* name;
    ButtonLabel label;
    port::Rect bounds;  // "Go" at size 20 measures 20 x 24
  };
  // Centred, the text spans 160 - 10 to 160 + 10 and 100 - 12 to 100 + 12. An inset counts from
  // the button's own edge: left 110 + 12 = 122, right 210 - 10 = 200.
  const Case cases[] = {
      {"centred", {.text = "Go", .fontSize = 20}, {150, 88, 170, 112}},
      {"centred and offset", {.text = "Go", .fontSize = 20, .xOffset = 5, .yOffset = -2},
       {155, 86, 175, 110}},
      {"left with inset", {.text = "Go", .fontSize = 20, .align = TextAlign::Left, .inset = 12},
       {122, 88, 142, 112}},
      {"right with inset", {.text = "Go", .fontSize = 20, .align = TextAlign::Right, .inset = 10},
       {180, 88, 200, 112}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto button = make(c.label);
    ASSERT_TRUE(button->label());
    EXPECT_EQ(button->label()->contentBounds(), c.bounds);
    button->removeSelf();
  }
}

TEST_F(ButtonTest, WithoutAPressedFrameKeepsItsNormalFrame) {
  // Built without the helper so that no pressed frame or label is given; the frame is passed as a
  // number here instead of a name.
  auto button = stage->insert(Button::create(
      context, {.id = "plain", .x = 50, .y = 50, .sheet = sheet, .normalFrame = kButtonUp}));
  EXPECT_EQ(button->id(), "plain");
  EXPECT_FALSE(button->label());
  down(50, 50);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(frame(*button), kButtonUp);
  up(50, 50);
}

}  // namespace
}  // namespace engine::widget_test

/*
 * Drives a scroll view with simulated fingers and checks who gets the touch and where the content
 * ends up. A touch on a card or control starts there; once the finger has moved more than ten
 * units the view takes the focus over, the card hears a cancel and the content follows the finger
 * from that point. Scroll positions are zero at the top and negative further down. The tests
 * advance the clock themselves, so easing and flicks depend on the time that passes between calls.
 */
#include "platform/engine/widgets/scroll_view.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/shapes.hpp"
#include "platform/engine/widgets/button.hpp"
#include "platform/engine/widgets/switch_control.hpp"
#include "tests/platform/engine/widgets/widget_fixture.hpp"

namespace engine::widget_test {
namespace {

const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

// A 300 x 400 viewport with its top-left corner at (10, 40), holding ten
// 280 x 100 cards from content x 10 (stage x 20 to 300): 1000 units of
// content, so the offset runs from 0 down to -600. Stage x 15 is empty area.
class ScrollViewTest : public WidgetTest {
 protected:
  ScrollViewTest() {
    view = stage->insert(ScrollView::create(
        context, {.x = 10, .y = 40, .anchorX = 0, .anchorY = 0, .width = 300, .height = 400}));
    for (int i = 0; i < 10; ++i) {
      auto card = view->insert(RectShape::create(280, 100));
      card->setAnchor(0, 0);
      card->setPosition(10, i * 100);
      const std::string name = "card" + std::to_string(i);
      // The listener holds a raw pointer because a shared one, stored in the card's own listener,
      // would keep the card alive for good.
      card->setTouchListener([this, name, raw = card.get()](const TouchEvent& e) {
        heard.push_back(name + ":" + phaseName(e.phase));
        // The focus taken at the start brings later moves to the card, and with them the chance to
        // hand over. The note is written before takeFocusIfDragged, so "moved" comes ahead of
        // "cancelled" in the list.
        if (e.phase == TouchPhase::Began) stage->setFocus(e.id, raw);
        view->takeFocusIfDragged(e);
        return true;
      });
    }
  }
  double offset() const { return view->scrollPosition().y; }

  ScrollViewPtr view;
  std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(ScrollViewTest, TakesItsScrollHeightFromTheContent) {
  EXPECT_DOUBLE_EQ(view->scrollHeight(), 1000);
  // 500 units of content in a viewport of 400 leave 100 to scroll. Setting 0 goes back to the
  // measured 1000 and the limit of -600.
  view->setScrollHeight(500);
  view->scrollToPosition(-1000, 0);
  EXPECT_DOUBLE_EQ(offset(), -100);
  view->setScrollHeight(0);
  view->scrollToPosition(-1000, 0);
  EXPECT_DOUBLE_EQ(offset(), -600);
}

TEST_F(ScrollViewTest, ATapOnACardReachesTheCard) {
  tap(160, 90);
  EXPECT_EQ(heard, (Heard{"card0:began", "card0:ended"}));
  EXPECT_DOUBLE_EQ(offset(), 0);
}

TEST_F(ScrollViewTest, ASmallMoveStaysWithTheCard) {
  // Stage y 300 is content y 260, on card 2. A move of exactly 10 units isn't yet a drag.
  down(160, 300);
  move(160, 290);
  up(160, 290);
  EXPECT_EQ(heard, (Heard{"card2:began", "card2:moved", "card2:ended"}));
  EXPECT_DOUBLE_EQ(offset(), 0);
}

TEST_F(ScrollViewTest, ADragOfMoreThanTenUnitsMovesToTheView) {
  down(160, 300);
  move(160, 289);
  EXPECT_EQ(heard, (Heard{"card2:began", "card2:moved", "card2:cancelled"}));
  EXPECT_TRUE(view->isDragging());
  EXPECT_DOUBLE_EQ(offset(), 0);  // the view follows from where it took over

  move(160, 189);
  EXPECT_DOUBLE_EQ(offset(), -100);
  up(160, 189);
  advance(1000);
  EXPECT_DOUBLE_EQ(offset(), -100);
  EXPECT_FALSE(view->isDragging());
  EXPECT_EQ(heard.size(), 3U);

  // After the drag, taps reach the cards again, now scrolled.
  heard.clear();
  tap(160, 60);  // content y 120
  EXPECT_EQ(heard, (Heard{"card1:began", "card1:ended"}));
}

TEST_F(ScrollViewTest, ADragOnTheEmptyAreaScrolls) {
  down(15, 300);
  // No card is in between here, so no distance is lost to the takeover: 300 to 200 scrolls the
  // full 100.
  move(15, 250);
  move(15, 200);
  EXPECT_DOUBLE_EQ(offset(), -100);
  up(15, 200);
  EXPECT_TRUE(heard.empty());
}

TEST_F(ScrollViewTest, ADragPastAnEdgeEasesBackToIt) {
  struct Case {
    double dy;
    double during;  // past an edge the content follows at half pace
    double after;
  };
  // For -700, the first 600 units count in full and the 100 past the edge by half, which gives
  // -650; -900 gives -600 - 300 / 2 = -750. Both ease back to -600 after the release.
  const Case cases[] = {{100, 50, 0}, {-300, -300, -300}, {-700, -650, -600}, {-900, -750, -600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    view->scrollToPosition(0, 0);
    // Starts near the edge the finger moves away from, inside the viewport of 40 to 440. The
    // longest drag ends at 430 - 900 = -470, and the view has to keep following it out there.
    const double startY = c.dy > 0 ? 60 : 430;
    down(15, startY);
    move(15, startY + c.dy);
    EXPECT_DOUBLE_EQ(offset(), c.during);
    up(15, startY + c.dy);
    advance(1000);
    EXPECT_DOUBLE_EQ(offset(), c.after);
  }
}

TEST_F(ScrollViewTest, ScrollToPositionStaysWithinTheContent) {
  struct Case {
    double y;
    double lands;
  };
  const Case cases[] = {{-250, -250}, {-5000, -600}, {100, 0}, {-600, -600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    view->scrollToPosition(c.y, 0);
    EXPECT_DOUBLE_EQ(offset(), c.lands);
  }
}

TEST_F(ScrollViewTest, ScrollToPositionAnimatesOverItsTime) {
  view->scrollToPosition(-300, 400);
  EXPECT_DOUBLE_EQ(offset(), 0);
  advance(200);
  EXPECT_LT(offset(), 0);
  EXPECT_GT(offset(), -300);
  advance(200);
  EXPECT_DOUBLE_EQ(offset(), -300);
}

TEST_F(ScrollViewTest, AFlickCarriesOnWithinTheContent) {
  struct Case {
    const char* name;
    double step;       // per 10 ms move
    port::Millis rest;  // between the last move and the lift
    bool carries;
  };
  // Speed at the lift decides: 2 units in 10 ms don't carry, 30 do, unless the finger then rests
  // for 200 ms more. The hard flick lets go at -300 and must still stop by -600.
  const Case cases[] = {
      {"slow drag", -2, 0, false},
      {"held before lifting", -30, 200, false},
      {"flick", -30, 0, true},
      {"hard flick", -150, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->scrollToPosition(0, 0);
    down(15, 400);
    for (int i = 1; i <= 2; ++i) {
      advance(10);
      move(15, 400 + i * c.step);
    }
    advance(10 + c.rest);
    up(15, 400 + 2 * c.step);
    const double released = offset();
    EXPECT_DOUBLE_EQ(released, std::max(2 * c.step, -600.0));
    advance(1000);
    if (c.carries) {
      EXPECT_LT(offset(), released);
    } else {
      EXPECT_DOUBLE_EQ(offset(), released);
    }
    EXPECT_GE(offset(), -600);
  }
}

TEST_F(ScrollViewTest, ScrollsSidewaysOnlyWhenAllowed) {
  for (const bool sideways : {false, true}) {
    SCOPED_TRACE(sideways ? "horizontal on" : "horizontal off");
    // Added last, so it lies above the fixture's view and gets the touch. Momentum is off to leave
    // the offset at exactly the 50 units moved.
    auto wide = stage->insert(ScrollView::create(context, {.x = 160,
                                                           .y = 240,
                                                           .width = 200,
                                                           .height = 200,
                                                           .scrollWidth = 600,
                                                           .scrollHeight = 600,
                                                           .horizontalScroll = sideways,
                                                           .momentum = false}));
    down(160, 240);
    move(110, 190);
    up(110, 190);
    EXPECT_DOUBLE_EQ(wide->scrollPosition().x, sideways ? -50 : 0);
    EXPECT_DOUBLE_EQ(wide->scrollPosition().y, -50);
    wide->removeSelf();
  }
}

TEST_F(ScrollViewTest, AButtonInsideHandsItsDragToTheView) {
  int releases = 0;
  // Content (150, 50) is stage (160, 90) while the offset is 0. The button lies over card 0, which
  // therefore hears nothing.
  auto button = view->insert(Button::create(
      context, {.x = 150,
                .y = 50,
                .sheet = sheet,
                .normalFrame = kButtonUp,
                .pressedFrame = kButtonDown,
                .onRelease = [&](Button&) { ++releases; },
                .onEvent = [this](Button&, const TouchEvent& e) { view->takeFocusIfDragged(e); }}));
  down(160, 90);
  EXPECT_TRUE(button->isPressed());
  // 12 units is past the limit: the view takes the touch and the button lets go. The offset counts
  // from here, 78 to 28 being 50.
  move(160, 78);
  EXPECT_FALSE(button->isPressed());
  move(160, 28);
  EXPECT_DOUBLE_EQ(offset(), -50);
  up(160, 28);
  EXPECT_EQ(releases, 0);
  EXPECT_TRUE(heard.empty());

  view->scrollToPosition(0, 0);
  tap(160, 90);
  EXPECT_EQ(releases, 1);
}

// Buttons and switches that say nothing of drags (the options of a form in
// a scroll view) still hand a finger that moves on to the view around them,
// so a list scrolls wherever the finger lands; a tap and a small move stay
// theirs.
TEST_F(ScrollViewTest, ButtonsAndSwitchesHandTheirDragsToTheViewByThemselves) {
  int releases = 0;
  auto button = view->insert(Button::create(context, {.x = 150,
                                                      .y = 50,
                                                      .sheet = sheet,
                                                      .normalFrame = kButtonUp,
                                                      .pressedFrame = kButtonDown,
                                                      .onRelease = [&](Button&) { ++releases; }}));
  auto box = view->insert(Switch::create(context, {.x = 150,
                                                   .y = 150,
                                                   .sheet = sheet,
                                                   .offFrame = kBoxOff,
                                                   .onFrame = kBoxOn,
                                                   .onRelease = [&](Switch&) { ++releases; }}));
  struct Case {
    const char* what;
    double x, y;      // stage point of the touch
    double movedTo;   // stage y the finger moves to before it lifts
    bool scrolls;
  };
  const Case cases[] = {
      {"a drag from the button", 160, 90, 40, true},
      {"a drag from the switch", 160, 190, 140, true},
      {"a small move on the button", 160, 90, 84, false},
      {"a small move on the switch", 160, 190, 184, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier drag leaves the content at -38, and the stage points in the table meet the button
    // and the switch with the offset at 0.
    view->scrollToPosition(0, 0);
    releases = 0;
    const bool wasOn = box->isOn();
    down(c.x, c.y);
    // The view follows the finger from where it took the touch over.
    const double takenAt = c.scrolls ? c.y - 12 : c.movedTo;
    // A drag is taken over 12 units up, so 90 to 40 scrolls 40 - 78 = -38. For a small move of 6
    // units both moves go to the same place and the offset stays 0.
    move(c.x, takenAt);
    move(c.x, c.movedTo);
    up(c.x, c.movedTo);
    EXPECT_DOUBLE_EQ(offset(), c.scrolls ? c.movedTo - takenAt : 0);
    EXPECT_EQ(releases, c.scrolls ? 0 : 1);
    EXPECT_FALSE(button->isPressed());
    if (c.scrolls) {
      EXPECT_EQ(box->isOn(), wasOn) << "a drag leaves the switch as it was";
    }
  }
  EXPECT_TRUE(heard.empty()) << "the cards under them heard nothing";
}

}  // namespace
}  // namespace engine::widget_test

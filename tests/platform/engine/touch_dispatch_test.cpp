/*
 * Sends made-up touches to a Stage and checks which listeners hear them and in what order.
 * Listeners made by the fixture append "name:phase" to a shared log, and take() empties it, so an
 * expectation covers what was sent since the last take(). Without focus a touch goes from the
 * front-most object hit towards the back until a listener answers true; with focus it goes to the
 * owner wherever the finger is. Tests use a new touch id where they need a touch with no focus
 * left over from an earlier one.
 */
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/group.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/stage.hpp"

namespace engine {
namespace {

// The switch has no default, so a compiler can warn when a phase is added; "?" is left for a value
// outside the enumerators.
const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

class TouchDispatchTest : public ::testing::Test {
 protected:
  // A rect of that size centred at (x, y) that logs "name:phase" and answers
  // `handles`; `extra` runs inside the listener first.
  RectPtr touchable(Group& parent, const std::string& name, double x, double y, double size = 40,
                    bool handles = true, std::function<void(const TouchEvent&)> extra = {}) {
    // A new child goes in front of its siblings, so the order of these calls is the stacking
    // order, back to front. A size of 40 at (100, 100) covers 80..120 both ways.
    auto rect = parent.insert(RectShape::create(size, size));
    rect->setPosition(x, y);
    listen(*rect, name, handles, std::move(extra));
    return rect;
  }

  void listen(DisplayObject& object, const std::string& name, bool handles = true,
              std::function<void(const TouchEvent&)> extra = {}) {
    DisplayObject* self = &object;
    // The listener keeps a plain pointer to its own object, since an owning one would keep the
    // object alive through its own listener. The call is logged before `extra` runs, so whatever
    // `extra` sets off appears after it in the log.
    object.setTouchListener([this, name, handles, extra, self](const TouchEvent& e) {
      EXPECT_EQ(e.target, self);
      log.push_back(name + ":" + phaseName(e.phase));
      last = e;
      if (extra) extra(e);
      return handles;
    });
  }

  // Began stores the start point under its id and later phases of that id repeat it: began at x
  // 105 and moved to 110, the event still says xStart 105. An id that never began would start at
  // (0, 0). The time grows by 10 per call, so the first event carries 10.
  void send(TouchPhase phase, double x, double y, int id = 1) {
    if (phase == TouchPhase::Began) starts[id] = {x, y};
    stage->dispatch({phase, id, x, y, starts[id].x, starts[id].y, time += 10, nullptr});
  }

  std::vector<std::string> take() { return std::exchange(log, {}); }

  StagePtr stage = Stage::create(ContentMapping{{320, 480}, {320, 480}});
  std::vector<std::string> log;
  TouchEvent last;
  std::map<int, port::Point> starts;
  port::Millis time = 0;
};

using Lines = std::vector<std::string>;

// Answering false lets the touch sink to the next object beneath. The back one answers true to
// Began, yet Moved is offered to the front one first again: handling a phase does not claim the
// touch, only focus does.
TEST_F(TouchDispatchTest, FrontMostFirstUntilOneHandlesIt) {
  touchable(*stage, "back", 100, 100, 40, true);
  touchable(*stage, "middle", 100, 100, 40, false);
  touchable(*stage, "front", 100, 100, 40, false);
  touchable(*stage, "elsewhere", 200, 200);

  send(TouchPhase::Began, 105, 95);
  EXPECT_EQ(take(), (Lines{"front:began", "middle:began", "back:began"}));
  EXPECT_EQ(last.x, 105);
  EXPECT_EQ(last.time, 10);

  // Without focus, later phases are offered the same way.
  send(TouchPhase::Moved, 110, 100);
  EXPECT_EQ(take(), (Lines{"front:moved", "middle:moved", "back:moved"}));
  EXPECT_EQ(last.xStart, 105);
  send(TouchPhase::Ended, 300, 300);  // over nothing
  EXPECT_EQ(take(), Lines{});
}

TEST_F(TouchDispatchTest, GroupsComeAfterTheirChildren) {
  auto group = stage->insert(Group::create());
  listen(*group, "group", false);
  touchable(*group, "child", 100, 100, 40, false);
  touchable(*group, "top child", 100, 100, 40, false);
  touchable(*stage, "beneath-sibling", 50, 50, 200, false);
  // Inserted last, it was front-most. Inserting a child the stage already has moves it instead of
  // adding it twice, as the four candidates below confirm.
  stage->insertAt(0, stage->children().back());  // send it beneath the group

  send(TouchPhase::Began, 100, 100);
  EXPECT_EQ(take(), (Lines{"top child:began", "child:began", "group:began", "beneath-sibling:began"}));
  // Asking for the candidates calls no listener; the next take() would show the extra lines
  // otherwise.
  EXPECT_EQ(stage->touchCandidates({100, 100}).size(), 4u);

  // A group takes touches only where one of its children is hit.
  send(TouchPhase::Began, 0, 0, 2);
  // The sibling covers -50..150 and so contains (0, 0); both children cover 80..120, so neither
  // they nor their group are hit.
  EXPECT_EQ(take(), Lines{"beneath-sibling:began"});
}

TEST_F(TouchDispatchTest, HiddenTransparentAndClippedObjectsArePassedOver) {
  touchable(*stage, "base", 100, 100, 300, true);
  auto hidden = touchable(*stage, "hidden", 100, 100);
  hidden->setVisible(false);
  auto clear = touchable(*stage, "clear", 100, 100);
  clear->setAlpha(0);
  auto fadedGroup = stage->insert(Group::create());
  fadedGroup->setAlpha(0);
  touchable(*fadedGroup, "in faded group", 100, 100);
  auto hiddenGroup = stage->insert(Group::create());
  hiddenGroup->setVisible(false);
  touchable(*hiddenGroup, "in hidden group", 100, 100);
  auto clip = stage->insert(Container::create(20, 20));
  // Child positions count from the container's centre: 60 + 40 puts the clipped rect's centre at
  // stage x 100.
  clip->setPosition(60, 100);  // covers x 50..70
  touchable(*clip, "clipped", 40, 0, 100);  // reaches stage x 50..150; the clip leaves 50..70

  // The objects in front of the base all answer true, so one wrongly hit here would show up in
  // place of the base.
  send(TouchPhase::Began, 100, 100);
  EXPECT_EQ(take(), Lines{"base:began"});
  send(TouchPhase::Began, 65, 100, 2);
  EXPECT_EQ(take(), Lines{"clipped:began"});

  // Hit-testable objects take touches while invisible or transparent.
  hidden->setHitTestable(true);
  // Both can be hit now, and "clear" was inserted later, so it is asked first and keeps the touch
  // from "hidden".
  clear->setHitTestable(true);
  send(TouchPhase::Began, 100, 100, 3);
  EXPECT_EQ(take(), Lines{"clear:began"});
  clear->setHitTestable(false);
  send(TouchPhase::Began, 100, 100, 4);
  EXPECT_EQ(take(), Lines{"hidden:began"});
}

TEST_F(TouchDispatchTest, RotatedObjectsAreHitOnTheirBoxOnly) {
  // Unrotated, the bar covers x 50..150 and y 95..105; turned, the two ranges swap. The point
  // (100, 140) lies only in the turned box and (140, 100) only in the unturned one, so a test that
  // ignored the rotation would get both wrong.
  auto bar = touchable(*stage, "bar", 100, 100, 10);
  bar->setSize(100, 10);
  bar->setRotation(90);  // now 10 wide, 100 high
  send(TouchPhase::Began, 100, 140);
  EXPECT_EQ(take(), Lines{"bar:began"});
  send(TouchPhase::Began, 140, 100, 2);
  EXPECT_EQ(take(), Lines{});
}

TEST_F(TouchDispatchTest, FocusSendsLaterPhasesToItsOwnerAlone) {
  touchable(*stage, "under", 100, 100, 300);
  auto owner = touchable(*stage, "owner", 100, 100, 40, true, [this](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) stage->setFocus(e.id, e.target);
  });
  send(TouchPhase::Began, 100, 100);
  EXPECT_EQ(take(), Lines{"owner:began"});
  EXPECT_EQ(stage->focus(1), owner.get());

  send(TouchPhase::Moved, 250, 250);  // far outside the owner
  send(TouchPhase::Ended, 250, 250);
  EXPECT_EQ(take(), (Lines{"owner:moved", "owner:ended"}));
  EXPECT_EQ(last.xStart, 100);
  EXPECT_EQ(last.x, 250);
  // The focus is dropped after Ended has been delivered, not before, or the owner would have
  // missed that phase.
  EXPECT_EQ(stage->focus(1), nullptr);  // the touch is over

  // A second finger has its own state.
  send(TouchPhase::Began, 100, 100, 7);
  send(TouchPhase::Began, 10, 10, 8);
  take();
  // Both fingers move to the same point, outside the owner. Touch 7 took the focus when it began
  // and still reaches the owner; touch 8 began on "under" without focus and is hit-tested afresh.
  send(TouchPhase::Moved, 10, 10, 7);
  EXPECT_EQ(take(), Lines{"owner:moved"});
  send(TouchPhase::Moved, 10, 10, 8);
  EXPECT_EQ(take(), Lines{"under:moved"});
}

TEST_F(TouchDispatchTest, HandOffCancelsTheOldOwnerAndFeedsTheNewOne) {
  auto taker = touchable(*stage, "scroller", 100, 100, 300);
  auto button = touchable(*stage, "button", 100, 100, 40, true, [this](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) stage->setFocus(e.id, e.target);
  });
  DisplayObject* scroller = taker.get();
  // Replaces the listener that touchable() set, so this one has to log, store the event and take
  // the focus itself.
  button->setTouchListener([this, scroller, b = button.get()](const TouchEvent& e) {
    log.push_back(std::string("button:") + phaseName(e.phase));
    last = e;
    if (e.phase == TouchPhase::Began) stage->setFocus(e.id, b);
    // Dragged far enough: the scroller takes over, inside the button's call.
    if (e.phase == TouchPhase::Moved && e.y - e.yStart > 10) stage->handOff(e.id, *scroller);
    return true;
  });

  send(TouchPhase::Began, 100, 100);
  send(TouchPhase::Moved, 100, 105);
  EXPECT_EQ(take(), (Lines{"button:began", "button:moved"}));
  // A drag of 5 stayed under the limit of 10; this one is 30. handOff calls the button again with
  // Cancelled before the Moved call has returned, hence the order in the log and the Cancelled in
  // `last`. The cancelled event carries the current position, and the scroller hears nothing until
  // the next phase.
  send(TouchPhase::Moved, 100, 130);
  EXPECT_EQ(take(), (Lines{"button:moved", "button:cancelled"}));
  EXPECT_EQ(last.phase, TouchPhase::Cancelled);
  EXPECT_EQ(last.y, 130);
  EXPECT_EQ(last.yStart, 100);
  EXPECT_EQ(stage->focus(1), scroller);

  send(TouchPhase::Moved, 100, 150);
  send(TouchPhase::Ended, 100, 160);
  EXPECT_EQ(take(), (Lines{"scroller:moved", "scroller:ended"}));

  // Handing off to the owner itself cancels nothing.
  send(TouchPhase::Began, 100, 100, 2);
  take();
  stage->handOff(2, *button);
  EXPECT_EQ(take(), Lines{});
  EXPECT_EQ(stage->focus(2), button.get());
}

TEST_F(TouchDispatchTest, RemovedObjectsGetNoTouches) {
  auto under = touchable(*stage, "under", 100, 100, 300);
  // The test keeps its own reference, so the victim outlives its removal and the remover may call
  // removeSelf on it again in later phases.
  RectPtr victim = touchable(*stage, "victim", 100, 100, 40, false);
  touchable(*stage, "remover", 100, 100, 40, false, [&victim](const TouchEvent&) {
    if (victim) victim->removeSelf();
  });

  // Taken off the stage by a listener before its turn comes.
  send(TouchPhase::Began, 100, 100);
  EXPECT_EQ(take(), (Lines{"remover:began", "under:began"}));
  send(TouchPhase::Ended, 100, 100);
  take();

  // A focused object that leaves the stage loses the focus silently.
  auto focused = touchable(*stage, "focused", 100, 100, 40, true, [this](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) stage->setFocus(e.id, e.target);
  });
  send(TouchPhase::Began, 100, 100, 2);
  EXPECT_EQ(take(), Lines{"focused:began"});
  // Removal clears the focus at once and sends no Cancelled. The following Moved is hit-tested
  // like any touch without focus.
  focused->removeSelf();
  EXPECT_EQ(stage->focus(2), nullptr);
  send(TouchPhase::Moved, 100, 100, 2);
  EXPECT_EQ(take(), (Lines{"remover:moved", "under:moved"}));
  stage->insert(focused);  // back again: the touch's focus is gone for good
  // The point (300, 300) is outside all the rects, so only a focus that had come back could
  // deliver this phase.
  send(TouchPhase::Ended, 300, 300, 2);
  EXPECT_EQ(take(), Lines{});
}

TEST_F(TouchDispatchTest, DestroyedFocusIsSafe) {
  auto owner = touchable(*stage, "owner", 100, 100, 40, true, [this](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) stage->setFocus(e.id, e.target);
  });
  send(TouchPhase::Began, 100, 100);
  // Removal and reset drop the stage's reference and the test's, so the focus owner is destroyed
  // in mid-touch. Later phases must not reach it through a pointer the stage kept.
  owner->removeSelf();
  owner.reset();
  send(TouchPhase::Moved, 100, 100);
  send(TouchPhase::Ended, 100, 100);
  EXPECT_EQ(take(), Lines{"owner:began"});
}

TEST_F(TouchDispatchTest, AListenerMayReplaceItselfOrDropItsObject) {
  auto rect = stage->insert(RectShape::create(40, 40));
  rect->setPosition(100, 100);
  int calls = 0;
  rect->setTouchListener([&calls, r = rect.get()](const TouchEvent&) {
    ++calls;
    r->setTouchListener([&calls](const TouchEvent&) {
      calls += 10;
      return true;
    });
    // `r` is read from the closure that was just replaced, and removal drops the object's last
    // reference. The dispatch therefore has to keep both the running listener and its object alive
    // until this call returns.
    r->removeSelf();
    return true;
  });
  rect.reset();  // the stage held the last reference
  send(TouchPhase::Began, 100, 100);
  // A count of 11 would mean that the new listener was called for the same touch.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(stage->numChildren(), 0u);
}

}  // namespace
}  // namespace engine

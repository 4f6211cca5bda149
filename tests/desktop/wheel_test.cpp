// The mouse wheel does on the desktop what a finger's drag does on a phone:
// scroll views scroll, picker wheels turn, and nothing is tapped.

#include <QTest>
#include <QWheelEvent>

#include "desktop_fixture.hpp"
#include "platform/engine/widgets/picker_wheel.hpp"
#include "platform/engine/widgets/scroll_view.hpp"

namespace desktop::testing {
namespace {

class Wheel : public DesktopTest {
 protected:
  void SetUp() override {
    start(640, 960);  // two pixels a unit
    device_->window().setFramesRunning(true);
  }

  // Notches of a mouse wheel (positive: away from the user, which scrolls
  // up) at a content point, as Qt delivers them.
  void turn(port::Point at, int notches) {
    const QPointF where = toWidget(at);
    QWheelEvent event(where, device_->window().mapToGlobal(where), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&device_->window(), &event);
    processUntil([&] { return !device_->window().framesRunning(); }, 1000);
  }
};

TEST_F(Wheel, ScrollsTheScrollViewUnderThePointerWithinItsContent) {
  auto view = engine::ScrollView::create(*runtime_, {.x = 160, .y = 240, .width = 320, .height = 400,
                                                     .scrollHeight = 1200});
  runtime_->sceneLayer().insert(view);
  // A row that keeps its touches: the wheel over it scrolls all the same
  // and never taps it.
  bool tapped = false;
  auto row = view->insert(runtime_->display().newRect(160, 100, 300, 60));
  row->setTouchListener([&](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Ended) tapped = true;
    return true;
  });
  pulse();

  turn({160, 100}, -2);  // towards the user: further down the content
  EXPECT_DOUBLE_EQ(view->scrollPosition().y, -2 * 40);
  turn({160, 240}, 1);
  EXPECT_DOUBLE_EQ(view->scrollPosition().y, -40);
  turn({160, 240}, 5);  // past the top: held at the top
  EXPECT_DOUBLE_EQ(view->scrollPosition().y, 0);
  turn({160, 240}, -100);  // past the end: held at the last screenful
  EXPECT_DOUBLE_EQ(view->scrollPosition().y, 400 - 1200);
  EXPECT_FALSE(tapped);
}

TEST_F(Wheel, TurnsThePickerColumnUnderThePointerARowANotchAndTellsTheApp) {
  std::vector<int> changed;
  auto picker = engine::PickerWheel::create(
      *runtime_, {.x = 160, .y = 240,
                  .columns = {{.labels = {"1", "2", "3", "4", "5", "6"}, .width = 80, .startIndex = 2},
                              {.labels = {"AM", "PM"}, .width = 80}},
                  .onChange = [&](engine::PickerWheel&, int column) { changed.push_back(column); }});
  runtime_->sceneLayer().insert(picker);
  pulse();

  const port::Point firstColumn{160 - 40, 240};
  turn(firstColumn, -1);  // as a finger drags the column up: the next row
  EXPECT_EQ(picker->values().at(0).index, 3);
  turn(firstColumn, -2);
  EXPECT_EQ(picker->values().at(0).index, 5);
  turn(firstColumn, 1);
  EXPECT_EQ(picker->values().at(0).index, 4);
  EXPECT_EQ(picker->values().at(1).index, 1);  // the other column stays
  EXPECT_EQ(changed, (std::vector<int>{1, 1, 1}));
}

TEST_F(Wheel, DoesNothingWhereNoScrollingThingIsOrAnOverlayCoversIt) {
  auto view = engine::ScrollView::create(*runtime_, {.x = 160, .y = 240, .width = 320, .height = 400,
                                                     .scrollHeight = 1200});
  runtime_->sceneLayer().insert(view);
  // A shade over everything that swallows touches, as the wait overlay does.
  auto shade = runtime_->display().newRect(160, 240, 320, 480, &runtime_->sceneLayer());
  shade->setTouchListener([](const engine::TouchEvent&) { return true; });
  pulse();
  turn({160, 240}, -2);
  EXPECT_DOUBLE_EQ(view->scrollPosition().y, 0);

  shade->removeSelf();
  bool tapped = false;
  auto button = runtime_->display().newRect(160, 470, 100, 20, &runtime_->sceneLayer());
  button->setTouchListener([&](const engine::TouchEvent&) { return tapped = true; });
  pulse();
  turn({160, 470}, -1);  // outside the view, over a button
  EXPECT_FALSE(tapped);
  EXPECT_DOUBLE_EQ(view->scrollPosition().y, 0);
}

}  // namespace
}  // namespace desktop::testing

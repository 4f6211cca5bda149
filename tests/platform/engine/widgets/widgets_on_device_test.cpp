#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/widgets/button.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "tests/platform/engine/widgets/widget_fixture.hpp"
#include "tests/support/harness.hpp"

namespace engine::widget_test {
namespace {

// Widgets as a screen makes them, from the runtime, touched through the
// simulated screen: a list of buttons in a scroll view.
TEST(WidgetsOnDevice, AListOfButtonsTapsAndScrolls) {
  testing_support::Harness h;
  const SheetPtr sheet = testSheet();
  std::vector<std::string> released;
  ScrollViewPtr list;

  testing_support::SceneScript script;
  script.create = [&](Scene& scene, const SceneEvent&) {
    Runtime& runtime = h.runtime();
    // The viewport spans y 100..500.
    list = scene.view().insert(ScrollView::create(
        runtime, {.x = 160, .y = 300, .width = 300, .height = 400, .momentum = false}));
    for (int i = 0; i < 10; ++i) {
      const std::string n = std::to_string(i);
      list->insert(Button::create(
          runtime, {.id = "item" + n,
                    .x = 150,
                    .y = 50 + i * 100.0,
                    .sheet = sheet,
                    .normalFrame = kButtonUp,
                    .pressedFrame = kButtonDown,
                    .label = {.text = "Item " + n},
                    .onRelease = [&](Button& b) { released.push_back(b.id()); },
                    .onEvent = [&](Button&, const TouchEvent& e) { list->takeFocusIfDragged(e); }}));
    }
  };
  h.addScene("list", script);
  h.scenes().gotoScene("list");
  h.settle();
  ASSERT_TRUE(list);

  EXPECT_TRUE(h.tap("Item 2"));
  EXPECT_EQ(released, std::vector<std::string>{"item2"});

  // Ten steps of 10 units: the second one passes the threshold, and the
  // list follows the remaining 80.
  ASSERT_TRUE(h.driver().drag(*h.findId("item3"), 0, -100));
  h.settle();
  EXPECT_EQ(released.size(), 1U);
  EXPECT_DOUBLE_EQ(list->scrollPosition().y, -80);

  EXPECT_TRUE(h.tap("Item 4"));
  EXPECT_EQ(released.back(), "item4");
}

}  // namespace
}  // namespace engine::widget_test

/*
 * Taps radios and checkboxes and sets them in code, checking which ones end up on and which report
 * a change. Radios exclude each other only among the children of one parent, so the parent passed
 * to the make helper decides the group. The release callback logs the id of the switch acted on,
 * not of a radio turned off as a result.
 */
#include "platform/engine/widgets/switch_control.hpp"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/engine/widgets/widget_fixture.hpp"

namespace engine::widget_test {
namespace {

// 30 x 30 switches; each test lays them out in rows 40 units apart.
class SwitchTest : public WidgetTest {
 protected:
  SwitchPtr make(Group& parent, std::string id, SwitchStyle style, double x, double y,
                 bool on = false) {
    return parent.insert(Switch::create(context, {.id = std::move(id),
                                                  .x = x,
                                                  .y = y,
                                                  .style = style,
                                                  .sheet = sheet,
                                                  .offFrame = kBoxOff,
                                                  .onFrame = kBoxOn,
                                                  .initiallyOn = on,
                                                  .onRelease = [this](Switch& s) {
                                                    changes.push_back(s.id());
                                                  }}));
  }
  // Gives one digit per switch in list order, such as "010" when only the second is on. It also
  // checks that each image matches its state, so every call tests the drawing too. EXPECT is
  // required here, since the ASSERT macros work only in functions that return void.
  static std::string states(const std::vector<SwitchPtr>& switches) {
    std::string result;
    for (const SwitchPtr& s : switches) {
      result += s->isOn() ? '1' : '0';
      EXPECT_EQ(s->image()->fill().frame, s->isOn() ? kBoxOn : kBoxOff) << s->id();
    }
    return result;
  }

  std::vector<std::string> changes;
};

TEST_F(SwitchTest, RadioTapTurnsOffTheRadiosOfItsGroupOnly) {
  auto groupA = stage->insert(Group::create());
  auto groupB = stage->insert(Group::create());
  const std::vector<SwitchPtr> radiosA = {
      make(*groupA, "a1", SwitchStyle::Radio, 40, 40, true),
      make(*groupA, "a2", SwitchStyle::Radio, 40, 80),
      make(*groupA, "a3", SwitchStyle::Radio, 40, 120),
  };
  // Shares the parent with the first radios and starts on, to show that a radio's tap leaves a
  // checkbox alone.
  auto checkA = make(*groupA, "check", SwitchStyle::Checkbox, 40, 160, true);
  const std::vector<SwitchPtr> radiosB = {
      make(*groupB, "b1", SwitchStyle::Radio, 200, 40, true),
      make(*groupB, "b2", SwitchStyle::Radio, 200, 80),
  };

  tap(40, 80);
  EXPECT_EQ(states(radiosA), "010");
  EXPECT_EQ(states(radiosB), "10");
  EXPECT_TRUE(checkA->isOn());
  // a1 was turned off by this tap, but only a2 reports.
  EXPECT_EQ(changes, std::vector<std::string>{"a2"});

  // A radio that is on stays on when tapped again.
  tap(40, 80);
  EXPECT_EQ(states(radiosA), "010");

  tap(200, 80);
  EXPECT_EQ(states(radiosA), "010");
  EXPECT_EQ(states(radiosB), "01");
}

TEST_F(SwitchTest, CheckboxesToggleIndependently) {
  const std::vector<SwitchPtr> boxes = {
      make(*stage, "c1", SwitchStyle::Checkbox, 40, 40),
      make(*stage, "c2", SwitchStyle::Checkbox, 40, 80, true),
  };
  tap(40, 40);
  EXPECT_EQ(states(boxes), "11");
  tap(40, 40);
  EXPECT_EQ(states(boxes), "01");
  tap(40, 80);
  EXPECT_EQ(states(boxes), "00");
  // Every toggle is reported, whether it turns the box on or off.
  EXPECT_EQ(changes, (std::vector<std::string>{"c1", "c1", "c2"}));
}

TEST_F(SwitchTest, ATouchLiftedOutsideChangesNothing) {
  auto box = make(*stage, "c", SwitchStyle::Checkbox, 40, 40);
  down(40, 40);
  // The box spans x 25 to 55, so the finger is well outside it when lifted.
  move(120, 40);
  up(120, 40);
  EXPECT_FALSE(box->isOn());
  EXPECT_TRUE(changes.empty());
}

TEST_F(SwitchTest, SetStateKeepsRadiosExclusiveAndFiresOnlyWhenAsked) {
  const std::vector<SwitchPtr> radios = {
      make(*stage, "r1", SwitchStyle::Radio, 40, 40, true),
      make(*stage, "r2", SwitchStyle::Radio, 40, 80),
  };
  // Turns r1 off as a tap would, but silently, because the second argument is left out.
  radios[1]->setState(true);
  EXPECT_EQ(states(radios), "01");
  EXPECT_TRUE(changes.empty());
  radios[0]->setState(true, true);
  EXPECT_EQ(states(radios), "10");
  EXPECT_EQ(changes, std::vector<std::string>{"r1"});
  // Leaves no radio on, a state that tapping cannot reach, as a radio that is on ignores a tap.
  radios[0]->setState(false);
  EXPECT_EQ(states(radios), "00");
}

}  // namespace
}  // namespace engine::widget_test

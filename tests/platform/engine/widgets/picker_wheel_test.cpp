/*
 * Exercises a two-column picker by dragging, tapping and setting rows in code, then compares the
 * reported values with the position of each column's group. Columns and rows are numbered from 1,
 * while the vector from values() is indexed from 0. A column showing row n rests at y offset -(n -
 * 1) * 32. Touches change the value at once and the column slides there afterwards, so position
 * checks after a drag need the clock to be advanced.
 */
#include "platform/engine/widgets/picker_wheel.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/shapes.hpp"
#include "tests/platform/engine/widgets/widget_fixture.hpp"

namespace engine::widget_test {
namespace {

const std::vector<std::string> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::vector<std::string> days() {
  std::vector<std::string> result;
  for (int d = 1; d <= 31; ++d) result.push_back(std::to_string(d));
  return result;
}

// Two columns centred at (160, 240), 5 rows of 32: months at x 40..200 and
// days at x 200..280, y 160..320; the selection row is centred at y 240.
class PickerWheelTest : public WidgetTest {
 protected:
  PickerWheelTest() {
    picker = stage->insert(PickerWheel::create(
        context, {.x = 160,
                  .y = 240,
                  .columns = {{.labels = kMonths, .width = 160, .align = TextAlign::Left},
                              {.labels = days(), .width = 80, .startIndex = 5}},
                  .sheet = sheet,
                  .backgroundFrame = "wheel_back",
                  .overlayFrame = "wheel_glass",
                  .onChange = [this](PickerWheel&, int column) { changed.push_back(column); }}));
  }
  // Moves in two steps from the selection row without moving the clock. x picks the column: below
  // 200 is months, above it days.
  void drag(double x, double dy) {
    down(x, 240);
    move(x, 240 + dy / 2);
    move(x, 240 + dy);
    up(x, 240 + dy);
  }
  double offset(int column) const { return picker->columnGroup(column)->y(); }

  PickerWheelPtr picker;
  std::vector<int> changed;
};

TEST_F(PickerWheelTest, StartsOnEachColumnsStartRow) {
  EXPECT_EQ(picker->values(), (std::vector<PickerValue>{{1, "Jan"}, {5, "5"}}));
  EXPECT_DOUBLE_EQ(offset(1), 0);
  // Row 5 is four rows down, so the group starts at -128.
  EXPECT_DOUBLE_EQ(offset(2), -4 * 32);
}

TEST_F(PickerWheelTest, IsClippedAndCoveredByItsFrames) {
  EXPECT_EQ(picker->contentBounds(), (port::Rect{40, 160, 280, 320}));
  const auto& children = picker->children();
  ASSERT_GE(children.size(), 3U);
  // The first child is drawn beneath the rest and the last on top, which puts the rows between the
  // two frames. The cast gives null for a child that is not an image, and the assertion below
  // stops the test before it is used.
  auto back = std::dynamic_pointer_cast<Image>(children.front());
  auto glass = std::dynamic_pointer_cast<Image>(children.back());
  ASSERT_TRUE(back && glass);
  EXPECT_EQ(back->fill().frame, kWheelBack);
  EXPECT_EQ(glass->fill().frame, kWheelGlass);
  EXPECT_EQ(back->contentBounds(), (port::Rect{40, 160, 280, 320}));
  EXPECT_EQ(glass->contentBounds(), (port::Rect{40, 160, 280, 320}));
}

TEST_F(PickerWheelTest, ADragSnapsToTheNearestRowWhenReleased) {
  struct Case {
    double dy;
    int index;
  };
  // Each drag starts from row 1. -70 is 2.19 rows and snaps to two rows down, index 3; -80 is
  // exactly 2.5 rows and goes on to index 4. 50 and -1000 run past the ends and stop at rows 1 and
  // 12.
  const Case cases[] = {{-70, 3}, {-80, 4}, {-47, 2}, {-10, 1}, {50, 1}, {-1000, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    picker->selectValue(1, 1);
    drag(100, c.dy);
    EXPECT_EQ(picker->values()[0], (PickerValue{c.index, kMonths[c.index - 1]}));
    // Long enough for the snap to finish; the value above is already final before it.
    advance(400);
    EXPECT_DOUBLE_EQ(offset(1), -(c.index - 1) * 32.0);
    EXPECT_EQ(picker->values()[1], (PickerValue{5, "5"}));
  }
}

TEST_F(PickerWheelTest, TheSnapIsAShortTransition) {
  drag(100, -70);
  EXPECT_DOUBLE_EQ(offset(1), -70);
  advance(75);
  EXPECT_GT(offset(1), -70);
  EXPECT_LT(offset(1), -64);
  // 175 ms after the lift the column has reached row 3 exactly.
  advance(100);
  EXPECT_DOUBLE_EQ(offset(1), -64);
}

TEST_F(PickerWheelTest, ATapSelectsTheRowUnderTheFinger) {
  tap(240, 272);  // one row below the selection
  EXPECT_EQ(picker->values()[1], (PickerValue{6, "6"}));
  // No time has passed since the first tap, so the two rows are counted from the newly selected 6,
  // giving 4, and not from the 5 the column started on.
  tap(240, 176);  // two rows above
  EXPECT_EQ(picker->values()[1], (PickerValue{4, "4"}));
  tap(240, 240);  // the selection itself
  EXPECT_EQ(picker->values()[1], (PickerValue{4, "4"}));
  // The third tap changes nothing and adds no entry.
  EXPECT_EQ(changed, (std::vector<int>{2, 2}));
}

TEST_F(PickerWheelTest, SelectValueSetsAColumnAtOnceWithinItsRows) {
  struct Case {
    int column;
    int index;
    std::vector<PickerValue> values;
  };
  // The rows build on each other, since the picker is not reset between them. Index 99 is held to
  // 12 and 0 to 1; columns 3 and 0 do not exist and leave both values as they were.
  const Case cases[] = {
      {2, 31, {{1, "Jan"}, {31, "31"}}},
      {1, 99, {{12, "Dec"}, {31, "31"}}},
      {2, 0, {{12, "Dec"}, {1, "1"}}},
      {3, 4, {{12, "Dec"}, {1, "1"}}},
      {0, 4, {{12, "Dec"}, {1, "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << ":" << c.index);
    picker->selectValue(c.column, c.index);
    EXPECT_EQ(picker->values(), c.values);
    EXPECT_DOUBLE_EQ(offset(1), -(c.values[0].index - 1) * 32.0);
    EXPECT_DOUBLE_EQ(offset(2), -(c.values[1].index - 1) * 32.0);
  }
  EXPECT_TRUE(changed.empty());
}

TEST_F(PickerWheelTest, LabelsStandInTheirRowsByAlignment) {
  // Row 1 of each column sits on the selection row; "Jan" at size 20 is
  // 30 x 24, "5" is 10 x 24.
  const auto& months = picker->columnGroup(1)->children();
  const auto& dayLabels = picker->columnGroup(2)->children();
  // The months column begins at x 40 and its left-aligned text 8 units further in. The day label
  // is centred on x 240, and it is child 4 because that column starts on row 5.
  EXPECT_EQ(months.front()->contentBounds(), (port::Rect{48, 228, 78, 252}));
  EXPECT_EQ(dayLabels[4]->contentBounds(), (port::Rect{235, 228, 245, 252}));
}

}  // namespace
}  // namespace engine::widget_test

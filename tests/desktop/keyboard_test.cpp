// Moving between fields as a person does at a desktop: a click focuses the
// field at once, Tab and Shift+Tab go through the fields in reading order,
// Return is the phone's return key, and placeholders can be read.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "desktop_fixture.hpp"
#include "platform/qt/controls/placed_control.hpp"

namespace desktop::testing {
namespace {

using Phase = port::TextEditEvent::Phase;

// The app's entry fields: gold text on the dark box, no ground of their own.
constexpr port::Color kGold{206.0 / 255, 168.0 / 255, 121.0 / 255, 1};
constexpr port::Color kBox{0.08, 0.09, 0.15, 1};

double luminance(const QColor& c) {
  auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor& top, const QColor& ground) {
  const double a = top.alphaF();
  return QColor::fromRgbF(static_cast<float>(top.redF() * a + ground.redF() * (1 - a)),
                          static_cast<float>(top.greenF() * a + ground.greenF() * (1 - a)),
                          static_cast<float>(top.blueF() * a + ground.blueF() * (1 - a)));
}

class Keyboard : public DesktopTest {
 protected:
  void SetUp() override {
    start(640, 960);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&device_->window()));
    auto box = runtime_->display().newRect(160, 200, 300, 300, &runtime_->sceneLayer());
    box->setFillColor(kBox);
    // Made out of reading order: the Tab order must not follow creation.
    for (double y : {250.0, 150.0, 200.0}) {
      auto field = runtime_->display().newTextField(160, y, 220, 27, &runtime_->sceneLayer());
      field->control().setTextColor(kGold);
      field->control().setHasBackground(false);
      field->control().setPlaceholder("Field at " + std::to_string(static_cast<int>(y)));
      // As the entry screens do: editing's end and the return key drop the
      // keyboard.
      field->control().setListener([this, y](const port::TextEditEvent& e) {
        events.push_back({static_cast<int>(y), e.phase});
        if (e.phase == Phase::Ended || e.phase == Phase::Submitted) device_->nativeUi().dropKeyboard();
      });
      fields[y] = field;
    }
    pulse();
  }
  void TearDown() override {
    fields.clear();
    DesktopTest::TearDown();
  }

  QLineEdit* edit(double y) {
    return qobject_cast<QLineEdit*>(dynamic_cast<PlacedControl&>(fields[y]->control()).widget());
  }
  // Runs the app's side of every event until nothing more is pending.
  void settle() { processUntil([] { return false; }, 60); }
  // The field at `y` has the focus, once the app has heard everything.
  bool focused(double y) {
    settle();
    return QApplication::focusWidget() == edit(y);
  }

  struct Heard {
    int field;
    Phase phase;
    friend bool operator==(const Heard&, const Heard&) = default;
  };
  std::vector<Heard> events;
  std::map<double, std::shared_ptr<engine::TextFieldNode>> fields;
};

TEST_F(Keyboard, AClickOnAnotherFieldFocusesItAtOnceAndKeepsWhatIsTyped) {
  QTest::mouseClick(edit(150), Qt::LeftButton);
  ASSERT_TRUE(focused(150));
  QTest::keyClicks(QApplication::focusWidget(), "ann");

  // The first field's end drops the keyboard; the click's field keeps it.
  QTest::mouseClick(edit(250), Qt::LeftButton);
  ASSERT_TRUE(focused(250));
  QTest::keyClicks(QApplication::focusWidget(), "bob");
  settle();
  EXPECT_EQ(fields[150]->control().text(), "ann");
  EXPECT_EQ(fields[250]->control().text(), "bob");
  EXPECT_TRUE(std::find(events.begin(), events.end(), Heard{150, Phase::Ended}) != events.end());
  EXPECT_EQ(events.back(), (Heard{250, Phase::Changed}));

  // A click on the drawing still takes the focus from the fields.
  QTest::mouseClick(&device_->window(), Qt::LeftButton, {}, toWidget({160, 400}));
  settle();
  EXPECT_EQ(QApplication::focusWidget(), &device_->window());
}

TEST_F(Keyboard, TabAndShiftTabGoThroughTheFieldsInReadingOrder) {
  QWidget& window = device_->window();
  const auto tab = [&](Qt::KeyboardModifiers modifiers = {}) {
    QWidget* at = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
    QTest::keyClick(at, modifiers ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
  };
  tab();  // from the drawing: the first field
  EXPECT_TRUE(focused(150));
  tab();
  EXPECT_TRUE(focused(200));
  tab();
  EXPECT_TRUE(focused(250));
  tab();  // round to the first
  EXPECT_TRUE(focused(150));
  tab(Qt::ShiftModifier);
  EXPECT_TRUE(focused(250));
  tab(Qt::ShiftModifier);
  EXPECT_TRUE(focused(200));

  // A hidden field is passed over.
  fields[250]->setVisible(false);
  pulse();
  tab();
  EXPECT_TRUE(focused(150));
}

TEST_F(Keyboard, ReturnIsThePhonesReturnKeyAndTabGoesOnFromThatField) {
  QTest::mouseClick(edit(150), Qt::LeftButton);
  ASSERT_TRUE(focused(150));
  QTest::keyClicks(edit(150), "ann@example.com");
  settle();
  events.clear();
  QTest::keyClick(edit(150), Qt::Key_Return);
  settle();
  // Submitted, then the app dropped the keyboard, which ended the editing.
  EXPECT_EQ(events, (std::vector<Heard>{{150, Phase::Submitted}, {150, Phase::Ended}}));
  EXPECT_FALSE(fields[150]->control().text().empty());
  EXPECT_EQ(QApplication::focusWidget(), &device_->window());

  QTest::keyClick(&device_->window(), Qt::Key_Tab);
  EXPECT_TRUE(focused(200));

  // The keypad's Enter is the same key.
  events.clear();
  QTest::keyClick(edit(200), Qt::Key_Enter);
  settle();
  EXPECT_EQ(events.front(), (Heard{200, Phase::Submitted}));
}

// A field not in use shows the start of a text longer than itself (the
// mail's name, the street's number), however the text came there; while
// it is being typed in, the cursor stays where the person types.
TEST_F(Keyboard, AFieldAtRestShowsTheStartOfALongText) {
  const std::string longMail = "am.rivera.long.address.for.the.field@example.com";
  fields[150]->control().setText(longMail);
  settle();
  EXPECT_EQ(edit(150)->cursorPosition(), 0) << "text set while the field is not in use";

  QTest::mouseClick(edit(200), Qt::LeftButton);
  ASSERT_TRUE(focused(200));
  QTest::keyClicks(edit(200), "1600 Vine St, Hollywood, Los Angeles, California");
  EXPECT_GT(edit(200)->cursorPosition(), 0) << "typing goes on at the end";
  fields[200]->control().setText("1600 Vine St, Hollywood, Los Angeles, CA 90028");
  EXPECT_GT(edit(200)->cursorPosition(), 0) << "the field in use keeps its cursor";
  QTest::keyClick(edit(200), Qt::Key_Tab);
  ASSERT_TRUE(focused(250));
  EXPECT_EQ(edit(200)->cursorPosition(), 0) << "once editing ends";
  EXPECT_EQ(fields[200]->control().text(), "1600 Vine St, Hollywood, Los Angeles, CA 90028");
}

TEST_F(Keyboard, PlaceholdersAndTextReadClearlyOnTheDarkBox) {
  QLineEdit* field = edit(150);
  EXPECT_EQ(field->placeholderText(), QStringLiteral("Field at 150"));
  const QImage drawn = device_->window().grab().toImage();
  // The ground the field stands on, beside the text.
  const QColor ground = drawn.pixelColor(field->geometry().right() - 4, field->geometry().center().y());
  const QPalette& palette = field->palette();
  EXPECT_GE(contrast(over(palette.color(QPalette::PlaceholderText), ground), ground), 3.0);
  EXPECT_GE(contrast(over(palette.color(QPalette::Text), ground), ground), 4.5);
  // In the app's gold, not the platform's grey.
  const QColor hint = palette.color(QPalette::PlaceholderText);
  EXPECT_GT(hint.redF(), hint.blueF() + 0.2);
}

TEST_F(Keyboard, AnEditableBoxTakesItsTurnAndTabLeavesIt) {
  auto box = runtime_->display().newTextBox(160, 320, 220, 60, &runtime_->sceneLayer());
  auto notes = runtime_->display().newTextBox(160, 400, 220, 60, &runtime_->sceneLayer());
  notes->control().setEditable(false);  // read-only text is no stop
  pulse();
  auto* boxEdit = qobject_cast<QPlainTextEdit*>(dynamic_cast<PlacedControl&>(box->control()).widget());
  ASSERT_NE(boxEdit, nullptr);
  QTest::mouseClick(edit(250), Qt::LeftButton);
  ASSERT_TRUE(focused(250));
  QTest::keyClick(edit(250), Qt::Key_Tab);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), boxEdit);
  QTest::keyClicks(boxEdit, "hi");
  QTest::keyClick(boxEdit, Qt::Key_Tab);
  EXPECT_TRUE(focused(150));
  EXPECT_EQ(box->control().text(), "hi");
}

// Beyond the fields, Tab reaches what acts on a tap though it is no button
// (a list's card) and Return taps it at its middle; what merely takes
// touches (a background) is no stop.
TEST_F(Keyboard, TabReachesACardAndReturnTapsIt) {
  int taps = 0;
  auto card = runtime_->display().newRect(160, 400, 280, 60, &runtime_->sceneLayer());
  card->setId("card");
  card->setActsOnTap(true);
  card->setTouchListener([&](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Ended) ++taps;
    return true;
  });
  auto ground = runtime_->display().newRect(160, 460, 280, 40, &runtime_->sceneLayer());
  ground->setId("ground");
  ground->setTouchListener([](const engine::TouchEvent&) { return true; });
  pulse();
  QTest::mouseClick(edit(250), Qt::LeftButton);
  ASSERT_TRUE(focused(250));
  QTest::keyClick(edit(250), Qt::Key_Tab);
  settle();
  const auto on = device_->window().keyboardButton();
  ASSERT_TRUE(on);
  EXPECT_EQ(on->id(), "card");
  QTest::keyClick(&device_->window(), Qt::Key_Return);
  settle();
  EXPECT_EQ(taps, 1);
  QTest::keyClick(&device_->window(), Qt::Key_Tab);
  EXPECT_TRUE(focused(150)) << "past the card, round to the first field: the ground is no stop";
}

}  // namespace
}  // namespace desktop::testing

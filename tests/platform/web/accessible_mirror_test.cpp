/*
 * Builds small scenes on a stage and checks the flat list of entries that mirrorOf derives from
 * them: headings, texts, buttons and page fields in reading order, without what is hidden,
 * clipped, off the screen or beneath a modal layer. The fixture supplies the stage, the text
 * measurer and a sheet of named button pictures. Its said() reads the stage anew on each call and
 * shortens the entries to strings, so a test can change a node and simply compare again. The
 * naming of buttons is also checked by itself, from a table of cases.
 */
#include "platform/web/accessible_mirror.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/group.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/transitions.hpp"
#include "platform/engine/widgets/button.hpp"
#include "platform/sim/fixed_text_measurer.hpp"
#include "platform/sim/sim_loop.hpp"
#include "platform/sim/sim_native_ui.hpp"
#include "platform/web/page_control.hpp"

namespace web {
namespace {

using Role = MirrorEntry::Role;

// A field that is an element of the page, as the device's own are.
class PageField final : public port::TextField, public PageControl {
 public:
  explicit PageField(int id) : id_(id) {}
  // The mirror reports this number as the entry's control, which is how the tests tell one field
  // from another.
  int pageId() const override { return id_; }
  void place(const port::NativePlacement&) override {}
  void setText(const std::string&) override {}
  std::string text() const override { return {}; }
  void setPlaceholder(const std::string&) override {}
  void setSecure(bool) override {}
  void setKeyboard(port::KeyboardType) override {}
  void setFontSize(double) override {}
  void setTextColor(port::Color) override {}
  void setAlign(port::TextAlign) override {}
  void setHasBackground(bool) override {}
  void setReturnKey(const std::string&) override {}
  void setFocus(bool) override {}
  void setListener(std::function<void(const port::TextEditEvent&)>) override {}

 private:
  int id_;
};

// A 320 x 480 stage on a 640 x 960 screen.
class AccessibleMirror : public ::testing::Test {
 protected:
  AccessibleMirror() {
    engine::ContentMapping mapping;
    mapping.screen = {640, 960};
    stage = engine::Stage::create(mapping);
  }

  engine::TextPtr textAt(engine::Group& parent, const std::string& words, double x, double y) {
    auto text = parent.insert(engine::Text::create(measurer, words, {}));
    text->setPosition(x, y);
    return text;
  }
  // With an empty label the button is named from its frame, as sign_in_up@2x becomes Sign in. The
  // id shows only when neither a label nor a picture gives a name.
  engine::ButtonPtr buttonAt(engine::Group& parent, const char* frame, double x, double y, std::string label = {},
                             std::string id = "button") {
    return parent.insert(engine::Button::create(
        context, {.id = std::move(id), .x = x, .y = y, .sheet = sheet, .normalFrame = std::string(frame),
                  .label = {.text = std::move(label)}}));
  }
  std::vector<std::string> said() {
    std::vector<std::string> out;
    for (const MirrorEntry& entry : mirrorOf(*stage)) {
      const char* role = entry.role == Role::Button    ? "button"
                         : entry.role == Role::Field   ? "field"
                         : entry.role == Role::Heading ? "heading"
                                                       : "text";
      // Fields are told apart by their control number, everything else by name, so a PageField
      // made with id 7 reads as field 7.
      out.push_back(std::string(role) + " " +
                    (entry.role == Role::Field ? std::to_string(entry.control) : entry.name));
    }
    return out;
  }

  sim::FixedTextMeasurer measurer;
  engine::Transitions transitions;
  // Must stay below transitions and measurer, which its initialiser uses.
  engine::WidgetContext context{transitions, measurer};
  // The frames are stacked downwards, at 0 to 40, 40 to 80 and 80 to 110, within a sheet of 200 x
  // 120. Their names matter as well as their sizes, because unlabelled buttons are named from
  // them.
  engine::SheetPtr sheet = std::make_shared<engine::ImageSheet>(
      "sheet.png",
      std::vector<engine::ImageSheet::Frame>{{"sign_in_up@2x", 0, 0, 100, 40},
                                             {"signup_longbox_client_up@2x", 0, 40, 200, 40},
                                             {"okay_up@2x", 0, 80, 80, 30}},
      200, 120);
  std::shared_ptr<engine::Stage> stage;
};

TEST_F(AccessibleMirror, ButtonsAndTextsReadTopToBottomThenLeftToRightWithTheirNames) {
  // Inserted lower button first, so the expected order can only come from the positions and not
  // from the order of insertion.
  buttonAt(*stage, "signup_longbox_client_up@2x", 160, 400, {}, "registerclient");
  buttonAt(*stage, "sign_in_up@2x", 160, 300, {}, "signin");
  textAt(*stage, "Please enter your email and password", 160, 100);
  // A spaced-out title, drawn letter by letter from the right (letters 7
  // units wide, 16.8 high): 2 units between letters, 10 between words.
  const double centres[] = {153, 144, 127, 118, 109, 100};
  // Sorted by x they spell S I G N I N. From 127 to 144 is 17, less a letter's 7 leaves 10 and a
  // new word; the other steps of 9 leave 2 and stay in the same word.
  const char* letters[] = {"N", "I", "N", "G", "I", "S"};
  // Every second letter sits half a unit lower, so letters must count as one row without having
  // exactly equal heights.
  for (int i = 0; i < 6; ++i) textAt(*stage, letters[i], centres[i], 60 + (i % 2) * 0.5);
  // A labelled button is its label, said once.
  auto ok = buttonAt(*stage, "okay_up@2x", 160, 200, "OK");
  // Text made only of spaces has nothing to say and gets no entry.
  textAt(*stage, "   ", 160, 250);
  // Single letters far apart on one row are not one word.
  textAt(*stage, "A", 40, 460);
  textAt(*stage, "B", 280, 460);

  // The rows run at y 60, 100, 200, 300, 400 and 460, and the last is read from x 40 to x 280. The
  // letters joined into a title become a heading, while ordinary text stays text.
  EXPECT_EQ(said(), (std::vector<std::string>{"heading SIGN IN", "text Please enter your email and password",
                                               "button OK", "button Sign in", "button Signup client", "text A",
                                               "text B"}));

  // A disabled button is said as one, and is one again once enabled.
  auto isDisabled = [this](const std::string& name) {
    for (const MirrorEntry& entry : mirrorOf(*stage)) {
      if (entry.name == name) return entry.disabled;
    }
    // Without this failure a name absent from the mirror would come back as false and pass for an
    // enabled button.
    ADD_FAILURE() << name << " is not in the mirror";
    return false;
  };
  EXPECT_FALSE(isDisabled("OK"));
  ok->setEnabled(false);
  EXPECT_TRUE(isDisabled("OK"));
}

TEST_F(AccessibleMirror, LeavesOutWhatNoOneCanSeeOrReach) {
  textAt(*stage, "hidden", 160, 20)->setVisible(false);
  textAt(*stage, "transparent", 160, 40)->setAlpha(0);
  textAt(*stage, "off the screen", 500, 60);
  auto box = stage->insert(engine::Container::create(200, 40));
  box->setPosition(160, 100);  // 60..260 x 80..120
  textAt(*box, "in the box", 0, 0);
  // Positions in the box count from its centre, so this text lies at y 200 on the stage, below the
  // box's lower edge at 120.
  textAt(*box, "scrolled out of the box", 0, 100);
  EXPECT_EQ(said(), (std::vector<std::string>{"text in the box"}));

  // A shown modal layer: only what lies above it can be reached.
  auto shade = stage->insert(engine::RectShape::create(320, 480));
  // Centred, the 320 x 480 shape covers the whole stage. The texts inserted before it lie beneath
  // it and drop out; the one inserted after it lies above and stays.
  shade->setPosition(160, 240);
  shade->setModal(true);
  textAt(*stage, "Logging In...", 160, 240);
  EXPECT_EQ(said(), (std::vector<std::string>{"text Logging In..."}));
  // The shape is still modal but can no longer be seen, so it stops blocking and the text in the
  // box is back.
  shade->setAlpha(0);
  EXPECT_EQ(said(), (std::vector<std::string>{"text in the box", "text Logging In..."}));
}

TEST_F(AccessibleMirror, FieldsAreTheirPageElementsWhileTheyShow) {
  auto email = stage->insert(engine::TextFieldNode::create(std::make_unique<PageField>(7), 220, 27, "textfield"));
  email->setPosition(160, 100);
  auto password = stage->insert(engine::TextFieldNode::create(std::make_unique<PageField>(8), 220, 27, "textfield"));
  password->setPosition(160, 150);
  // A control that is no element of the page has no place in the mirror.
  sim::SimLoop loop{sim::SimLoop::Mode::Virtual, 1.8e9};
  sim::SimNativeUi ui{loop};
  stage->insert(engine::TextFieldNode::create(ui.createTextField(), 100, 30, "textfield"))->setPosition(160, 200);

  std::vector<MirrorEntry> entries = mirrorOf(*stage);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].role, Role::Field);
  EXPECT_EQ(entries[0].control, 7);
  // A field of 220 x 27 centred on 160, 100 reaches 110 to either side and 13.5 up and down: 50 to
  // 270 and 86.5 to 113.5.
  EXPECT_EQ(entries[0].frame, (port::Rect{50, 86.5, 270, 113.5}));
  // The entry holds its object weakly, so it must be locked before use and does not keep a removed
  // node alive.
  EXPECT_EQ(entries[0].object.lock(), email);
  EXPECT_EQ(entries[1].control, 8);

  password->setVisible(false);
  EXPECT_EQ(said(), (std::vector<std::string>{"field 7"}));
  // Faded out as a screen leaves.
  email->setAlpha(0);
  EXPECT_TRUE(said().empty());
}

TEST(ButtonName, IsTheLabelOrElseThePictureInWordsOrElseTheId) {
  struct Case {
    const char* label;
    const char* picture;
    const char* id;
    const char* name;
  };
  // A label of spaces counts as none. The picture name loses its folder, its extension and parts
  // such as up, down, btn, corner, longbox and @2x, and gets a capital:
  // signup_longbox_guard_down@2x gives Signup guard. Without a picture the id serves, so forgot
  // gives Forgot, but the general id button says nothing about its use and leaves the name empty.
  const Case cases[] = {
      {"OK", "okay_up@2x", "okay", "OK"},
      {"", "sign_in_up@2x", "signin", "Sign in"},
      {"", "signup_longbox_guard_down@2x", "registerguard", "Signup guard"},
      {"", "submit_corner_up@2x", "button", "Submit"},
      {" ", "gfx/done_btn.png", "button", "Done"},
      {"", "", "forgot", "Forgot"},
      {"", "", "button", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buttonNameOf(c.label, c.picture, c.id), c.name) << c.picture << " / " << c.id;
  }
}

}  // namespace
}  // namespace web

#include "screens/client/eventsetup.hpp"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "core/booking_texts.hpp"
#include "core/booking_time.hpp"
#include "core/event_dates.hpp"
#include "core/order_key.hpp"
#include "core/pending_order.hpp"
#include "core/place_clock.hpp"
#include "core/record_fields.hpp"
#include "core/plain_decimal.hpp"
#include "screens/common/drawer_screen.hpp"
#include "screens/common/event_card.hpp"
#include "screens/common/gold_row_button.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr port::Millis kSlide = 500;
constexpr port::Millis kLift = 200;
constexpr double kLiftBy = 200;
constexpr double kCancelWindow = 21600;  // an event may be cancelled more than 6 hours ahead
constexpr std::size_t kLanguageQuestion = 12;
// The language pop-up: its narrowest box, the margin inside it, the space
// between a name and its tick, and the tick's width.
constexpr double kPopupWidth = 254;
constexpr double kPopupInset = 30;
constexpr double kNameToTick = 24;
constexpr double kTickWidth = 26;
constexpr double kRuleShare = 38.0 / 256;  // where the box picture draws its rule

// The rows of the details, top to bottom, as centres on the scrolled
// content. The background picture draws its separators between the
// sections: after the kind's box, after the address and date, after CPR,
// after the armed line, after the languages, between the three switch
// rows, after the comments.
namespace row {
// The picture is drawn 1.2 times its height, so that each switch row has
// room for its heading under the section's rule; every row stands where
// its section lies on the stretched picture.
constexpr double kStretch = 1.2;
constexpr double kListHeight = 760 * kStretch;
constexpr double kBox = 56;  // the box keeps its size: its lines move down with the rule below it
constexpr double kAgents = 46;  // the number, then its word and the kind's name under it
constexpr double kAgentsWord = 70;
constexpr double kKind = 86;
constexpr double kStreet = 114 * kStretch;
constexpr double kCity = 134 * kStretch;
constexpr double kDate = 158 * kStretch;
constexpr double kCpr = 194 * kStretch;
constexpr double kCprCaption = 214 * kStretch;
constexpr double kArmed = 244 * kStretch;
constexpr double kLanguages = 280 * kStretch;
// Each switch row's heading just under its section's rule, the row below it.
constexpr double kGenderHeading = 370;
constexpr double kGender = 394;
constexpr double kAttireHeading = 423;
constexpr double kAttire = 480;
constexpr double kAssignmentHeading = 543;
constexpr double kAssignment = 600;
constexpr double kComments = 580 * kStretch;
constexpr double kTotal = 636 * kStretch;
constexpr double kBreakdown = kTotal + 22;  // how the total comes about
constexpr double kButtons = 835;
constexpr double kAgentsButton = 881;  // an opened event's agents, under its buttons
constexpr double kTail = 935;  // an empty line, so that the buttons scroll fully into view
}  // namespace row
constexpr double kAgentsFirst = 60 * 60;  // seconds before the start
constexpr double kAgentsLast = 30 * 60;   // seconds after the end
constexpr double kRightColumn = 100;  // the number's column, right of the centre

// One radio button: its widget id, the index of its image sheet in kit.mySheets and its frames for
// off and on.
struct Choice {
  const char* id;
  int sheet;
  const char* off;
  const char* on;
};
// The radio groups in their order on the screen, each switch's value its
// position (1-based) but for gender, which stores the text.
constexpr Choice kGender[] = {{"genderMale", 9, "gender_male_up@2x", "gender_male_down@2x"},
                              {"genderFemale", 9, "gender_female_up@2x", "gender_female_down@2x"},
                              {"genderEither", 9, "gender_either_up@2x", "gender_either_down@2x"}};
// In the same order as kGender: a tap stores the text at its position, and showOptions searches
// for that text to find the switch again.
constexpr const char* kGenderValues[] = {"Male", "Female", "either"};
constexpr Choice kAttire[] = {{"attireSuit", 5, "clothing_suit_up@2x", "clothing_suit_down@2x"},
                              {"attireShirt", 5, "clothing_shirt_up@2x", "clothing_shirt_down@2x"},
                              {"attirePolo", 5, "clothing_polo_up@2x", "clothing_polo_down@2x"},
                              {"attireProvided", 5, "clothing_provided_up@2x", "clothing_provided_down@2x"}};
constexpr Choice kAssignment[] = {{"jobAccess", 2, "assignment_access_up@2x", "assignment_access_down@2x"},
                                  {"jobEvent", 2, "assignment_event_up@2x", "assignment_event_down@2x"},
                                  {"jobProperty", 2, "assignment_property_up@2x", "assignment_property_down@2x"},
                                  {"jobPrivate", 2, "assignment_private_up@2x", "assignment_private_down@2x"}};
// Indexed by guardType - 1, once that is clamped to 1..3.
constexpr const char* kKindNames[] = {"GUARD", "EXECUTIVE", "ARMED"};

// Indexes into groups_. showOptions loops from kGenderGroup to kJobGroup, so these three must stay
// adjacent with the CPR pair outside them. This kCpr is an index, while row::kCpr is a height on
// the page.
enum GroupIndex : std::size_t { kCpr = 0, kGenderGroup = 1, kAttireGroup = 2, kJobGroup = 3 };

// The comma goes in once there is text before it: English and Spanish give "English, Spanish", a
// single name stays bare and an empty list gives empty text.
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The sign-up question that lists the languages: its answers hold the
// popup's shift, a layout number, then the names.
core::Record languageQuestion(const core::Record& questions) {
  // A copy is sorted, so the session's own list keeps its order.
  std::vector<core::Record> ordered;
  if (questions.is_array()) ordered.assign(questions.begin(), questions.end());
  std::stable_sort(ordered.begin(), ordered.end(), [](const core::Record& a, const core::Record& b) {
    return core::wholeOf(a, "questionNum", 0) < core::wholeOf(b, "questionNum", 0);
  });
  // The question is picked by its place after sorting, not by its questionNum. With fewer than
  // twelve questions the result is an empty object, which leaves the popup without languages.
  return ordered.size() >= kLanguageQuestion ? ordered[kLanguageQuestion - 1] : core::Record::object();
}


}  // namespace

void EventSetup::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  const engine::Display& display = app_.display();
  core::Session& s = app_.session();
  const core::Record& setup = s.setup_Event;
  newEvent_ = s.updateMode == 0;

  const double top = addScreenChrome(app_, view(), "E |2| V |2| E |2| N |2| T |10| D |2| E |2| T |2| A |2| I |2| L |2| S");
  addCornerButton(app_, view(), Corner::TopLeft, 1, "back_up@2x", "back_down@2x", "back", [this] {
    setCommentsAlpha(0);
    leave(newEvent_ ? "addevent" : "showevents");
  });

  const double height = kit.ScreenBottom - top;
  scroll_ = engine::ScrollView::create(app_.runtime(), {.id = "eventDetails",
                                                        .x = kit.ScreenCenterX,
                                                        .y = top + height / 2,
                                                        .width = kit.ScreenRight - kit.ScreenLeft,
                                                        .height = height});
  view().insert(scroll_);
  engine::Group& content = scroll_->content();
  const double cx = (kit.ScreenRight - kit.ScreenLeft) / 2;
  display.newImageRect("gfx/order_details_list.png", 320, row::kListHeight, &content)
      ->setPosition(cx, row::kListHeight / 2);

  // The kind's box with the number of agents and the kind's name.
  const int kind = std::clamp(core::intOf(setup, "guardType", 1), 1, 3);
  if (const char* frame = cardBoxFrame(kind); *frame != '\0') {
    content.insert(kit.qxImageRect(6, cx, row::kBox, frame));
  }
  engine::TextStyle figures{.fontSize = 34, .align = engine::TextAlign::Center};
  const int agents = core::intOf(setup, "numagents", 1);
  display.newText(std::to_string(agents), figures, &content)->setPosition(cx + kRightColumn, row::kAgents);
  engine::TextStyle small{.fontSize = 11, .align = engine::TextAlign::Center, .color = qx::kAccent};
  display.newText(agents == 1 ? "Agent" : "Agents", small, &content)->setPosition(cx + kRightColumn, row::kAgentsWord);
  display.newText(kKindNames[kind - 1], small, &content)->setPosition(cx + kRightColumn, row::kKind);

  // The address, the start with hours.
  const core::Record address = setup.value("address", core::Record::object());
  engine::TextStyle line{.fontSize = 14, .align = engine::TextAlign::Center};
  display.newText(core::textOf(address, "streetDetail") + " " + core::textOf(address, "street"), line, &content)
      ->setPosition(cx, row::kStreet);
  display.newText(core::textOf(address, "city") + ", " + core::textOf(address, "region") + " " +
                      core::textOf(address, "postalCode"),
                  line, &content)
      ->setPosition(cx, row::kCity);
  display.newText(core::setupDateLine(app_.device().calendar(), setup, app_.device().loop().wallClock(),
                                      core::intOf(setup, "numhours", 0)),
                  line, &content)->setPosition(cx, row::kDate);

  buildOptions(content);

  engine::TextStyle totalStyle{.fontSize = 22, .align = engine::TextAlign::Center, .color = qx::kAccent};
  total_ = display.newText("$", totalStyle, &content);
  total_->setPosition(cx, row::kTotal);
  total_->setId("total");
  engine::TextStyle breakdownStyle{.fontSize = 12, .align = engine::TextAlign::Center};
  breakdown_ = display.newText("", breakdownStyle, &content);
  breakdown_->setPosition(cx, row::kBreakdown);
  breakdown_->setId("breakdown");
  placeOrder_ = kit.buttonWidget(7, &content, cx, row::kButtons, "place_order_up@2x", "place_order_down@2x",
                                 [this](engine::Button&) { placeOrder(); }, {.id = "placeOrder"});
  cancelEvent_ = kit.buttonWidget(4, &content, cx, row::kButtons, "cancel__long_btn_up@2x", "cancel__long_btn_down@2x",
                                  [this](engine::Button&) { cancelEvent(); }, {.id = "cancelEvent"});
  placeOrder_->setVisible(false);
  cancelEvent_->setVisible(false);
  if (!newEvent_) {
    addGoldRowButton(app_, content, cx, row::kAgentsButton, "agents", "AGENTS", [this] {
      setCommentsAlpha(0);
      leave("agents");
    });
  }
  display.newText(" ", line, &content)->setPosition(cx, row::kTail);
  buildComments();
  buildLanguagePopup();
}

void EventSetup::buildOptions(engine::Group& content) {
  qx::QX& kit = app_.qx();
  const engine::Display& display = app_.display();
  engine::TextStyle label{.fontSize = 14, .align = engine::TextAlign::Left};
  const double y = row::kCpr;

  cprLabel_ = display.newText("CPR Certified", label, &content);
  cprLabel_->setAnchor(0, 0.5);
  cprLabel_->setPosition(20, y);
  cprRadios_ = display.newGroup(&content);
  groups_[kCpr].field = "cpr";
  for (int i = 0; i < 2; ++i) {
    groups_[kCpr].switches.push_back(engine::Switch::create(
        app_.runtime(), {.id = i == 0 ? "cprNo" : "cprYes",
                         .x = 190.0 + i * 70,
                         .y = y,
                         .style = engine::SwitchStyle::Radio,
                         .sheet = kit.mySheets[7],
                         .offFrame = "radio_up@2x",
                         .onFrame = "radio_down@2x",
                         .onRelease = [this, i](engine::Switch&) {
                           app_.session().setup_Event["cpr"] = i == 0 ? "No" : "Yes";
                         }}));
    cprRadios_->insert(groups_[kCpr].switches.back());
  }
  cprCaption_ = display.newText("No         Yes", label, &content);
  cprCaption_->setPosition(200, row::kCprCaption);

  const int kind = std::clamp(core::intOf(app_.session().setup_Event, "guardType", 1), 1, 3);
  auto armed = display.newText(kind == 3 ? "ARMED" : "NOT ARMED", label, &content);
  armed->setAnchor(0, 0.5);
  armed->setPosition(20, row::kArmed);

  languages_ = display.newText("", label, &content);
  languages_->setAnchor(0, 0.5);
  languages_->setPosition(20, row::kLanguages);
  addLanguage_ = kit.buttonWidget(7, &content, kit.ScreenRight - kit.ScreenLeft - 34, row::kLanguages, "add_up@2x",
                                  "add_down@2x", [this](engine::Button&) { openLanguages(); }, {.id = "addLanguage"});

  // One row per group, the switches spread across the screen.
  const auto addRow = [&](std::size_t index, const char* field, const Choice* choices, std::size_t count,
                          double rowY) {
    Group& group = groups_[index];
    group.field = field;
    group.y = rowY;
    auto parent = display.newGroup(&content);
    const double step = (kit.ScreenRight - kit.ScreenLeft) / static_cast<double>(count);
    group.step = step;
    for (std::size_t i = 0; i < count; ++i) {
      const int number = static_cast<int>(i) + 1;
      group.switches.push_back(engine::Switch::create(
          app_.runtime(), {.id = choices[i].id,
                           .x = step * (static_cast<double>(i) + 0.5),
                           .y = rowY,
                           .style = engine::SwitchStyle::Radio,
                           .sheet = kit.mySheets[static_cast<std::size_t>(choices[i].sheet)],
                           .offFrame = choices[i].off,
                           .onFrame = choices[i].on,
                           .onRelease = [this, field, number](engine::Switch&) {
                             core::Record& setup = app_.session().setup_Event;
                             if (std::string(field) == "gender") {
                               setup[field] = kGenderValues[number - 1];
                             } else {
                               setup[field] = number;
                             }
                           }}));
      parent->insert(group.switches.back());
    }
  };
  // Each group's heading at the left of its section, under the rule.
  engine::TextStyle heading{.fontSize = 13, .align = engine::TextAlign::Left, .color = qx::kAccent};
  for (const auto& [text, headingY, id] : {std::tuple{"GENDER", row::kGenderHeading, "genderHeading"},
                                           std::tuple{"ATTIRE", row::kAttireHeading, "attireHeading"},
                                           std::tuple{"ASSIGNMENT", row::kAssignmentHeading, "assignmentHeading"}}) {
    auto title = display.newText(text, heading, &content);
    title->setAnchor(0, 0.5);
    title->setPosition(20, headingY);
    title->setId(id);
  }
  addRow(kGenderGroup, "gender", kGender, 3, row::kGender);
  addRow(kAttireGroup, "attire", kAttire, 4, row::kAttire);
  addRow(kJobGroup, "jobType", kAssignment, 4, row::kAssignment);
}

// Goes by visibility alone, so callers must show or hide the switches before the call.
void EventSetup::centreShown(Group& group) {
  // The switches offered (or, opened, the one chosen) spread from the
  // middle of the row at the row's pitch.
  std::vector<engine::Switch*> shown;
  for (const auto& radio : group.switches) {
    if (radio->isVisible()) shown.push_back(radio.get());
  }
  const double middle = (app_.qx().ScreenRight - app_.qx().ScreenLeft) / 2;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // With a width of 320 and a pitch of 80, two switches get offsets of -0.5 and 0.5 and land at
    // 120 and 200, while a single one lands at 160. With none shown the loop body does not run, so
    // the unsigned size() - 1 is not reached.
    const double offset = static_cast<double>(i) - static_cast<double>(shown.size() - 1) / 2;
    shown[i]->setPosition(middle + offset * group.step, group.y);
  }
}

void EventSetup::buildComments() {
  qx::QX& kit = app_.qx();
  const engine::Display& display = app_.display();
  const std::string text = core::textOf(app_.session().setup_Event, "comments");
  // A box of several lines, so a long note reads from its start; the
  // booked event's notes are shown, not edited.
  auto box = display.newTextBox(kit.ScreenCenterX, row::kComments, 280, 60, &scroll_->content());
  if (!box) return;
  box->control().setText(text);
  box->control().setEditable(newEvent_);
  box->control().setFontSize(14);
  if (newEvent_) {
    box->control().setListener(viewLifetime().guard([this](const port::TextEditEvent& event) {
      using Phase = port::TextEditEvent::Phase;
      switch (event.phase) {
        case Phase::Began:
          // Above a keyboard on the screen; a desktop's keyboard is its own.
          if (app_.device().screenKeyboard().present) slideScreen(-kLiftBy);
          if (app_.sideMenu() != nullptr) app_.sideMenu()->setShown(false);
          break;
        case Phase::Changed:
          app_.session().setup_Event["comments"] = event.text;
          break;
        case Phase::Ended:
        case Phase::Submitted:
          app_.device().nativeUi().dropKeyboard();
          slideScreen(0);
          break;
      }
    }));
  }
  comments_ = box;
  comments_->setId("comments");
  comments_->setPosition(kit.ScreenCenterX, row::kComments);
  comments_->setAlpha(0);
}

void EventSetup::buildLanguagePopup() {
  qx::QX& kit = app_.qx();
  const engine::Display& display = app_.display();
  const core::Record question = languageQuestion(app_.session().guard_questions);
  const core::Record answers = question.value("answers", core::Record::array());
  double shift = 0;
  offered_.clear();
  if (answers.is_array()) {
    if (!answers.empty() && answers[0].is_number()) shift = answers[0].get<double>();
    for (std::size_t i = 2; i < answers.size(); ++i) {
      if (answers[i].is_string()) offered_.push_back(answers[i].get<std::string>());
    }
  }
  popup_ = display.newGroup(&view());
  auto shade = display.newRect(kit.ScreenCenterX, kit.ScreenCenterY, kit.ScreenRight - kit.ScreenLeft,
                               kit.ScreenBottom - kit.ScreenTop, popup_.get());
  shade->setFillColor({0, 0, 0, 0.5});
  shade->setTouchListener([](const engine::TouchEvent&) { return true; });
  shade->setModal(true);
  // Dark texts on the cream box; the box is as wide as its longest name
  // needs, each name from the box's left, its tick at the right.
  // The title stands above the box's gold rule and the rows below it; the
  // rule is drawn at a fixed share of the box's height.
  const double height = 276 + 25.0 * std::max<double>(0, offered_.size() - 6.0);
  const double rule = kit.ScreenCenterY - height / 2 + height * kRuleShare;
  engine::TextStyle title{.fontSize = 15, .align = engine::TextAlign::Center, .color = qx::kAccentOnCream};
  const double firstRow = rule + 24;
  display.newText("Choose Languages of Guards", title, popup_.get())->setPosition(kit.ScreenCenterX, rule - 16);
  engine::TextStyle name{.fontSize = 14, .align = engine::TextAlign::Left, .color = qx::kOnAccent};
  std::vector<engine::TextPtr> names;
  double widest = 0;
  for (const std::string& offered : offered_) {
    names.push_back(display.newText(offered, name, popup_.get()));
    widest = std::max(widest, names.back()->width());
  }
  const double width = std::max(kPopupWidth, 2 * kPopupInset + widest + kNameToTick + kTickWidth);
  auto box = display.newImageRect("gfx/notification_box.png", width, height, popup_.get());
  box->setPosition(kit.ScreenCenterX, kit.ScreenCenterY);
  popup_->insertAt(1, box);  // over the shade, under the texts
  const double left = kit.ScreenCenterX - width / 2 + kPopupInset + shift;
  const double tickX = kit.ScreenCenterX + width / 2 - kPopupInset - kTickWidth / 2 + shift;
  ticks_.clear();
  for (std::size_t i = 0; i < offered_.size(); ++i) {
    const double rowY = firstRow + 25.0 * static_cast<double>(i);
    names[i]->setAnchor(0, 0.5);
    names[i]->setPosition(left, rowY);
    ticks_.push_back(engine::Switch::create(app_.runtime(), {.id = "language" + offered_[i],
                                                             .x = tickX,
                                                             .y = rowY,
                                                             .style = engine::SwitchStyle::Checkbox,
                                                             .sheet = kit.mySheets[7],
                                                             .offFrame = "radio_up@2x",
                                                             .onFrame = "radio_down@2x"}));
    popup_->insert(ticks_.back());
  }
  kit.buttonWidget(7, popup_.get(), kit.ScreenCenterX, firstRow + 25.0 * static_cast<double>(offered_.size()) + 20,
                   "okay_up@2x", "okay_down@2x", [this](engine::Button&) { closeLanguages(); }, {.id = "languagesOk"});
  popup_->setVisible(false);
}

// Acts in the Did phase alone, so the filling and the fade run once per showing.
void EventSetup::show(const engine::SceneEvent& event) {
  if (event.phase != engine::Phase::Did) return;
  app_.qx().waitOff();
  // Comes before the fade, so that the page appears with its choices already set.
  showOptions();
  app_.qx().FadeIn(kFade);
  // The comments need their own transition beside the scene's; the same duration keeps the two in
  // step.
  if (comments_) app_.runtime().transitions().to(comments_, {{engine::Prop::Alpha, 1}}, {.time = kFade});
}

void EventSetup::showOptions() {
  core::Session& s = app_.session();
  const core::Record& setup = s.setup_Event;
  const std::string cpr = core::textOf(setup, "cpr");
  const int kind = std::clamp(core::intOf(setup, "guardType", 1), 1, 3);
  const auto turnOn = [](Group& group, std::size_t index) {
    if (index < group.switches.size()) group.switches[index]->setState(true);
  };
  const std::string gender = core::textOf(setup, "gender");
  std::size_t genderIndex = 2;
  for (std::size_t i = 0; i < 3; ++i) {
    if (gender == kGenderValues[i]) genderIndex = i;
  }
  const std::size_t attire = static_cast<std::size_t>(std::clamp(core::intOf(setup, "attire", 3), 1, 4) - 1);
  const std::size_t job = static_cast<std::size_t>(std::clamp(core::intOf(setup, "jobType", 2), 1, 4) - 1);
  turnOn(groups_[kCpr], cpr == "Yes" ? 1 : 0);
  turnOn(groups_[kGenderGroup], genderIndex);
  turnOn(groups_[kAttireGroup], attire);
  turnOn(groups_[kJobGroup], job);

  if (newEvent_) {
    // A GUARD wears a polo or what is provided; the other kinds may choose any.
    for (std::size_t i = 0; i < 2; ++i) groups_[kAttireGroup].switches[i]->setVisible(kind != 1);
    placeOrder_->setVisible(true);
    centreShown(groups_[kAttireGroup]);
  } else {
    cprRadios_->setVisible(false);
    cprCaption_->setVisible(false);
    cprLabel_->setText(cpr == "Yes" ? "CPR Certified is Required" : "CPR Certified is NOT Required");
    addLanguage_->setVisible(false);
    for (std::size_t g = kGenderGroup; g <= kJobGroup; ++g) {
      for (const auto& radio : groups_[g].switches) radio->setVisible(radio->isOn());
      centreShown(groups_[g]);
    }
    const std::size_t index = static_cast<std::size_t>(std::max(s.updateEvent, 1) - 1);
    const core::Record entry =
        s.myEventData.is_array() && index < s.myEventData.size() ? s.myEventData[index] : core::Record::object();
    cancelEvent_->setVisible(core::textOf(entry, "status") == "Pending" && core::realOf(entry, "diff") > kCancelWindow);
    // From an hour before the start until half an hour after the end the
    // agents are what the Client comes for: their button, at the end of
    // the details (under a phone's fold), is scrolled to.
    const double toStart = core::realOf(entry, "diff");
    const double length = core::realOf(entry, "eventLength") * 3600;
    if (core::textOf(entry, "status") != "Cancelled" && toStart <= kAgentsFirst && toStart > -(length + kAgentsLast)) {
      scroll_->scrollToPosition(-scroll_->scrollHeight());
    }
  }

  const double rate = core::realOf(setup, "cost");
  const std::int64_t agents = core::wholeOf(setup, "numagents");
  const std::int64_t hours = core::wholeOf(setup, "numhours");
  total_->setText(core::bookingTotalText(rate, agents, hours));
  breakdown_->setText(core::bookingBreakdownText(rate, agents, hours));

  const std::vector<std::string> chosen = core::textsOf(setup, "lang");
  languages_->setText(joined(chosen));
  std::size_t next = 0;
  for (std::size_t i = 0; i < offered_.size(); ++i) {
    const bool match = next < chosen.size() && offered_[i] == chosen[next];
    ticks_[i]->setState(match);
    if (match) ++next;
  }
}

void EventSetup::destroy(const engine::SceneEvent& /*event*/) {
  scroll_.reset();
  cprLabel_.reset();
  cprRadios_.reset();
  cprCaption_.reset();
  languages_.reset();
  addLanguage_.reset();
  groups_ = {};
  comments_.reset();
  total_.reset();
  breakdown_.reset();
  placeOrder_.reset();
  cancelEvent_.reset();
  popup_.reset();
  ticks_.clear();
}

void EventSetup::gotcard() {
  if (comments_) comments_->setVisible(true);
  // The overlay was opened for the order: with a card on file now, the
  // order goes on (after Cancel there is still none, and nothing happens).
  const std::string card = core::textOf(app_.session().myData, "stripecard");
  if (!card.empty() && card != "none") placeOrder();
}

void EventSetup::setCommentsAlpha(double alpha) {
  if (!comments_) return;
  // A fade still running would go on changing the alpha and override the value set here.
  app_.runtime().transitions().cancelAll(*comments_);
  // Zero is used on the way out, so it fades over the same time as the scene. Other values, such
  // as 0.5 behind the popup or 0.25 during an order, apply at once.
  if (alpha == 0) {
    app_.runtime().transitions().to(comments_, {{engine::Prop::Alpha, 0}}, {.time = kFade});
  } else {
    comments_->setAlpha(alpha);
  }
}

// y is the position to reach, not a distance: 0 is the view at rest.
void EventSetup::slideScreen(double y) {
  app_.runtime().transitions().to(viewPtr(), {{engine::Prop::Y, y}}, {.time = kLift});
}

// Callers start the fade of the comments with setCommentsAlpha(0) first, as FadeOut is not relied
// on to cover them.
void EventSetup::leave(const char* scene) { app_.qx().FadeOut(kFade, scene); }

void EventSetup::openLanguages() {
  popup_->toFront();
  popup_->setVisible(true);
}

void EventSetup::closeLanguages() {
  std::vector<std::string> ticked;
  for (std::size_t i = 0; i < offered_.size(); ++i) {
    if (ticks_[i]->isOn()) ticked.push_back(offered_[i]);
  }
  if (ticked.empty()) {
    app_.showAlert({"Select Languages", "Please choose at least 1 Language", {"OK"}});
    return;
  }
  popup_->setVisible(false);
  app_.session().setup_Event["lang"] = ticked;
  languages_->setText(joined(ticked));
}

// ---- The order ------------------------------------------------------------

void EventSetup::placeOrder() {
  const core::Record& me = app_.session().myData;
  const auto card = me.find("stripecard");
  if (card == me.end() || !card->is_string() || card->get<std::string>() == "none") {
    app_.showAlert({"Setup Error", "You have no payment source setup, please add a credit card.", {"Cancel", "Add Card"}},
                   viewLifetime().guard([this](port::AlertResult result) {
                     if (result.buttonIndex != 2) return;
                     if (comments_) comments_->setVisible(false);
                     app_.scenes().showOverlay(
                         "addcard", {.effect = engine::SceneEffect::FromBottom, .time = kSlide, .isModal = true});
                   }));
    return;
  }
  // An order already under way (one an earlier run left, going on) ends
  // on the event list by itself.
  if (app_.orders().busy()) return;
  app_.qx().waitOn("Creating Event ...");
  setCommentsAlpha(0.25);
  // A new attempt: its RETRYs send this key again, the next press a new one.
  app_.orders().run(core::newOrder(app_.session(), app_.device().calendar(), app_.device().loop().wallClock(),
                                   core::newOrderKey()),
                    orderListener());
}

core::OrderFlow::Listener EventSetup::orderListener() {
  return {.done = viewLifetime().guard([this] { toEventList(); }),
          .failed = viewLifetime().guard(
              [this](core::OrderStep step, const backend::Result& result) { orderFailed(step, result); })};
}

void EventSetup::orderFailed(core::OrderStep step, const backend::Result& result) {
  if (step == core::OrderStep::CreateEvent) {
    createEventFailed(result);
    return;
  }
  // The event exists by now: RETRY repeats only the step that failed, and a
  // Client who gives up (CANCEL) goes to its list, where the event shows.
  app_.connectionErrorOrBack(viewLifetime().guard([this] { app_.orders().retry(); }),
                       viewLifetime().guard([this] { toEventList(); }));
}

void EventSetup::createEventFailed(const backend::Result& result) {
  // An answer without the event's id could not be read: lost as well.
  if (result.ok() || result.lostInTransit()) {
    // The event may have been made with only its answer lost: RETRY sends
    // the same record with the same key, which finds that event rather
    // than making a second one.
    app_.connectionErrorOrBack(viewLifetime().guard([this] { app_.orders().retry(); }),
                         viewLifetime().guard([this] { backOnDetails(); }));
    return;
  }
  // The service refused the order (no card on file, a rule of the booking):
  // the Client is back on the details, told why, and may change the order
  // and place it again.
  app_.orders().drop();
  backOnDetails();
  const bool told = result.error && result.error->is_string() && !result.errorText().empty();
  const std::string message =
      told ? result.errorText() : "Network error, please check you Internet connection and Retry";
  app_.showAlert({"Order Error", message, {"OK"}});
}

// Undoes the wait notice and the dimmed comments set by placeOrder. The session record is
// untouched, so the order can be changed and placed again.
void EventSetup::backOnDetails() {
  app_.qx().waitOff();
  setCommentsAlpha(1);
}

void EventSetup::toEventList() {
  app_.session().refresheventdata = true;
  setCommentsAlpha(0);
  leave("showevents");
}

// ---- The cancellation -----------------------------------------------------

void EventSetup::cancelEvent() {
  // The rule as the backend words it once for the alert, the policy page
  // and the order mail. NO comes first, the default: Return keeps the event.
  std::string message = "Are you sure you want to cancel this event";
  if (const std::string rule = core::textOf(app_.session().app_config, "cancellationPolicy"); !rule.empty()) {
    message += "?\n\n" + rule;
  }
  app_.showAlert({"Cancel Event", message, {"NO", "YES"}},
                 viewLifetime().guard([this](port::AlertResult result) {
                   if (result.buttonIndex != 2) return;
                   app_.qx().waitOn("Cancelling Event");
                   core::Session& s = app_.session();
                   cancellation_ = std::make_unique<core::EventCancellation>(app_.backend());
                   cancellation_->start(
                       core::textOf(s.setup_Event, "objectId"), core::textOf(s.myData, "email"),
                       {.done = viewLifetime().guard([this] { cancelDone(); }),
                        .failed = viewLifetime().guard([this](core::EventCancellation::Step step,
                                                              const backend::Result& /*result*/) { cancelFailed(step); })});
                 }));
}

void EventSetup::cancelFailed(core::EventCancellation::Step step) {
  const auto retry = viewLifetime().guard([this] { cancellation_->retry(); });
  if (step == core::EventCancellation::Step::SaveStatus) {
    // Nothing changed yet: RETRY asks again; CANCEL leaves the Client on
    // the event.
    app_.connectionErrorOrBack(retry, viewLifetime().guard([this] { app_.qx().waitOff(); }));
    return;
  }
  // The event is cancelled already; only the guards' notice is missing.
  // RETRY sends it again; CANCEL shows the list.
  app_.connectionErrorOrBack(retry, viewLifetime().guard([this] { cancelDone(); }));
}

// Reached whether the notice was sent or given up, as the event is cancelled either way.
void EventSetup::cancelDone() {
  core::Session& s = app_.session();
  // Puts the session back in the mode for new events; newEvent_ was read in create and is not
  // affected.
  s.updateMode = 0;
  const std::size_t index = static_cast<std::size_t>(std::max(s.updateEvent, 1) - 1);
  // Changes the session's own copy to match the backend, so the cancelled status is there without
  // fetching the list again. An index out of range or an entry that is not an object is passed
  // over.
  if (s.myEventData.is_array() && index < s.myEventData.size() && s.myEventData[index].is_object()) {
    s.myEventData[index]["status"] = "Cancelled";
  }
  setCommentsAlpha(0);
  leave("showevents");
}

}  // namespace screens

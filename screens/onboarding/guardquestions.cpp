/*
 * Steps a guard through the questions held in the session, one page at a time, and then submits
 * the answers. Two slot groups take turns: `slide` moves the page on show out while
 * `displayQuestion` builds the page for `current_` in the other slot. Presses write straight into
 * the session's `myData`, so pages are rebuilt from there and not from widget state. One step past
 * the last question is an empty page over which the consent box opens. Its OK starts a chain in
 * which the answers are saved first, then the address, and the next screen follows when both have
 * succeeded.
 */
#include "screens/onboarding/guardquestions.hpp"

#include <string>

#include "core/record_fields.hpp"
#include "screens/common/screen_chrome.hpp"
#include "screens/info/policy_page.hpp"
#include "screens/onboarding/consent_box.hpp"
#include "screens/onboarding/guard_answers.hpp"
#include "screens/onboarding/guard_avatar.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr port::Millis kSlideTime = 250;
constexpr port::Millis kLiftTime = 200;
// Both the distance a page slides and the width that the row of dots is centred in.
constexpr double kPageWidth = 320;
constexpr double kAvatarY = 96;        // the picture's centre, below the screen's top
constexpr double kNameBoxY = 142;      // the name box's centre
constexpr double kQuestionTop = 180;   // below the screen's top
constexpr double kSwitchLeft = 104;    // from the content's left edge
constexpr double kChoiceRow = 30;
constexpr double kSwitchHeight = 28;  // the radio frames' height
constexpr double kChoiceTextLeft = 20;  // left of the centre line
constexpr double kArrowsAboveBottom = 30;
constexpr double kDotsAboveBottom = 26;
constexpr double kDotSpacing = 12;
// Of the notes field's centre. At 80 units high the field spans 66 to 146 above the bottom, clear
// of the arrows centred at 30.
constexpr double kNotesAboveBottom = 106;
constexpr double kCaptionAbove = 52;  // clear of the 80-unit field's top edge
constexpr double kLift = 200;

// The first two entries of a question's `answers` are numbers that shift its choices: entry 0
// across, entry 1 down. A missing list, a short one or an entry that is not a number counts as no
// shift.
double answerOffset(const core::Record& question, std::size_t entry) {
  const auto answers = question.is_object() ? question.find("answers") : question.end();
  if (answers == question.end() || !answers->is_array() || answers->size() <= entry) return 0;
  const core::Record& value = (*answers)[entry];
  return value.is_number() ? value.get<double>() : 0;
}

// The fields of the guard's record that the questions' answers go to, and
// the notes of the medication question.
std::vector<std::string> answerStores(const core::Record& questions) {
  // The notes are listed by hand because they are typed into their own field, not chosen as an
  // answer, so the loop below need not find them under any question's store.
  std::vector<std::string> stores{"medstext"};
  if (!questions.is_array()) return stores;
  for (const core::Record& question : questions) {
    const std::string store = core::textOf(question, "store");
    if (!store.empty()) stores.push_back(store);
  }
  return stores;
}

// The choices' texts in list order, so that choice i here is entry i + 2 of `answers`.
// `placeChoices` and `checkboxPressed` both rely on this order to match boxes with texts.
std::vector<std::string> choicesOf(const core::Record& question) {
  std::vector<std::string> choices;
  const auto answers = question.is_object() ? question.find("answers") : question.end();
  if (answers == question.end() || !answers->is_array()) return choices;
  // Starts at 2 to step over the two offsets. A choice that is not a string is shown as its JSON
  // text, so the number 5 becomes "5".
  for (std::size_t i = 2; i < answers->size(); ++i) {
    const core::Record& choice = (*answers)[i];
    choices.push_back(choice.is_string() ? choice.get<std::string>() : choice.dump());
  }
  return choices;
}

}  // namespace

void GuardQuestions::create(const engine::SceneEvent& /*event*/) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();
  const core::Record& user = app_.session().myData;
  // The copy is taken before the page has any control that could change an answer; `leave`
  // restores from it.
  answersBefore_ = core::Record::object();
  for (const std::string& store : answerStores(app_.session().guard_questions)) {
    const auto held = user.is_object() ? user.find(store) : user.end();
    // Null marks a store that held nothing, which tells `leave` to erase the field rather than
    // write one back.
    answersBefore_[store] = held != user.end() ? *held : core::Record();
  }
  engine::Container& content = makeContainer();
  addScreenChrome(app_, content, "P |2| R |2| O |2| F |2| I |2| L |2| E");
  addCornerButton(app_, content, Corner::TopLeft, 1, "cancel_up@2x", "cancel_down@2x", "cancel", [this] { leave(); });

  avatar_ = addGuardAvatar(app_, content, kit.ScreenCenterX, kit.ScreenTop + kAvatarY);
  content.insert(kit.qxImageRect(3, kit.ScreenCenterX, kit.ScreenTop + kNameBoxY, "sidemenu_namebox@2x"));
  engine::TextStyle nameStyle;
  nameStyle.fontSize = 20;
  nameStyle.align = engine::TextAlign::Center;
  display
      .newText(core::textOf(user, "firstName") + " " + core::textOf(user, "lastName"), nameStyle, &content)
      ->setPosition(kit.ScreenCenterX, kit.ScreenTop + kNameBoxY);

  // Two slots are enough: one holds the page on show, the other the page arriving during a slide.
  for (auto& slot : slots_) slot = display.newGroup(&content);

  const auto* arrows = kit.mySheetsInfo[7];
  // Without the sheet the width counts as 0, and the arrows are then placed 10 units in from the
  // screen's edges.
  const double arrowWidth = arrows != nullptr ? arrows->getFrameWidth("icon_next_up@2x") : 0;
  const double arrowsY = kit.ScreenBottom - kArrowsAboveBottom;
  previous_ = kit.buttonWidget(7, &content, kit.ScreenLeft + arrowWidth / 2 + 10, arrowsY, "icon_previous_up@2x",
                               "icon_previous_down@2x", [this](engine::Button&) { previous(); }, {.id = "previous"});
  next_ = kit.buttonWidget(7, &content, kit.ScreenRight - arrowWidth / 2 - 10, arrowsY, "icon_next_up@2x",
                           "icon_next_down@2x", [this](engine::Button&) { next(); }, {.id = "next"});
  dots_ = display.newGroup(&content);

  // The box goes on the view rather than in `content`, so it is not part of what `notesEdited`
  // lifts for the keyboard.
  consent_ = addConsentBox(app_, view(),
                           {.terms = [this] { showPolicyPage(app_, "terms"); },
                            .cancel = [this] { leave(); },
                            .ok = [this] { submit(); }});
}

// The first phase only returns to question 1; the second clears what an earlier visit left and
// builds the page. The page depends on `current_`, so the reset has to come first.
void GuardQuestions::show(const engine::SceneEvent& event) {
  if (event.phase == engine::Phase::Will) {
    DrawerScreen::show(event);
    current_ = 1;
    return;
  }
  consent_->setVisible(false);
  loadGuardPhoto(app_, avatar_);
  DrawerScreen::show(event);

  slot_ = 0;
  for (auto& slot : slots_) slot->removeAll();
  next_->setVisible(false);
  previous_->setVisible(false);
  // A slide cut short by leaving the screen may not have reached its completion, and a flag left
  // true would make both arrows ignore touches.
  sliding_ = false;
  if (count() == 0) {
    // Without questions there is nothing to answer or to submit: only
    // CANCEL leads on.
    drawDots();
    return;
  }
  displayQuestion(0);
  drawDots();
}

// Anything but an array counts as no questions, which keeps the indexing by `current_` - 1 away
// from a record that is not a list.
int GuardQuestions::count() const {
  const core::Record& questions = app_.session().guard_questions;
  return questions.is_array() ? static_cast<int>(questions.size()) : 0;
}

// Accepts `current_` from 1 to `count()` + 1. The slot is emptied first, so the same page can be
// built again without doubling its contents.
void GuardQuestions::displayQuestion(double offset) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();
  engine::Group& page = *slots_[static_cast<std::size_t>(slot_)];
  page.removeAll();
  page.setPosition(offset, 0);
  // These members describe the page being built. Dropping the old ones keeps the handlers from
  // pairing the previous page's boxes or notes with the new question.
  checkboxes_.clear();
  notes_.reset();
  notesCaption_.reset();

  // One past the last question: the slot stays empty and only the way back is offered, while
  // `slide` opens the consent box once the page has arrived.
  if (current_ > count()) {
    next_->setVisible(false);
    previous_->setVisible(true);
    return;
  }
  // Shown before the choices are placed, because `placeChoices` returns early for a question
  // without choices, which must still let the guard go on. With choices, it hides the arrow until
  // one is on.
  next_->setVisible(true);
  const core::Record& question = app_.session().guard_questions[static_cast<std::size_t>(current_ - 1)];
  engine::TextStyle style;
  style.fontSize = 16;
  style.align = engine::TextAlign::Center;
  style.wrapWidth = 300;
  auto text = display.newText(core::textOf(question, "questionText"), style, &page);
  text->setAnchor(0.5, 0);
  text->setPosition(kit.ScreenCenterX, kit.ScreenTop + kQuestionTop);

  placeChoices(page, question);
  previous_->setVisible(current_ != 1);
}

// Draws the choices with the held answer already selected, and sets NEXT by whether any is on.
// Radios hold one text under the store; checkboxes hold a list of texts.
void GuardQuestions::placeChoices(engine::Group& page, const core::Record& question) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();
  core::Record& user = app_.session().myData;
  const std::string kind = core::textOf(question, "answerType");
  const bool radios = kind == "Choice" || kind == "DLNumber" || kind == "Meds";
  const bool checkboxes = kind == "Choice2";
  if (!radios && !checkboxes) return;  // the question's text alone

  const std::string store = core::textOf(question, "store");
  const double across = answerOffset(question, 0);
  const double down = answerOffset(question, 1);
  const std::vector<std::string> choices = choicesOf(question);
  // The `contains` test matters: indexing a JSON object by a key it lacks would insert a null
  // there, and the record would seem to hold an answer.
  const core::Record held = user.is_object() && user.contains(store) ? user[store] : core::Record{};
  // One pass is enough because `checkboxPressed` stores the ticks in choice order. With choices A,
  // B, C and a held list of A, C: A matches and moves the cursor on, B does not match C, then C
  // does.
  std::size_t cursor = 0;  // into a held list, for checkboxes
  bool anyOn = false;

  auto group = display.newGroup(&page);  // the radios of one question form one group
  engine::TextStyle style;
  style.fontSize = 16;
  style.align = engine::TextAlign::Left;
  style.wrapWidth = 300;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const std::string& choice = choices[i];
    // The down offset is halved, and rows start three row heights below it. With an offset of 200
    // the first choice is at 100 + 90 = 190 below the screen's top and the second at 220.
    const double top = kit.ScreenTop + down / 2 + kChoiceRow * (static_cast<double>(i + 1) + 2);
    bool on = false;
    if (radios) {
      on = held.is_string() && held.get<std::string>() == choice;
    } else if (held.is_array() && cursor < held.size() && held[cursor].is_string() &&
               held[cursor].get<std::string>() == choice) {
      on = true;
      ++cursor;
    }
    anyOn = anyOn || on;
    engine::SwitchOptions options{
        .id = "choice" + std::to_string(i + 1),
        .x = kSwitchLeft + across,
        .y = top,
        .anchorX = 0,
        .anchorY = 0,
        .style = radios ? engine::SwitchStyle::Radio : engine::SwitchStyle::Checkbox,
        .sheet = kit.mySheets[7],
        .offFrame = "radio_up@2x",
        .onFrame = "radio_down@2x",
        .initiallyOn = on,
    };
    if (radios) {
      const bool meds = kind == "Meds";
      // The store and the choice are captured by value, since the locals are gone by the time of a
      // press. The answer is held at once, without waiting for NEXT.
      options.onRelease = [this, store, choice, meds](engine::Switch&) {
        app_.session().myData[store] = choice;
        next_->setVisible(true);
        if (meds) medsAnswered(choice);
      };
    } else {
      // A box alone cannot tell the whole answer, so its press has the list rebuilt from the state
      // of all the boxes.
      options.onRelease = [this](engine::Switch&) { checkboxPressed(); };
    }
    auto control = group->insert(engine::Switch::create(app_.runtime(), std::move(options)));
    if (checkboxes) checkboxes_.push_back(control);

    auto label = display.newText(choice, style, group.get());
    label->setAnchor(0, 0.5);
    label->setPosition(kit.ScreenCenterX - kChoiceTextLeft + across, top + kSwitchHeight / 2);
  }
  // Overrides what `displayQuestion` set: a question with choices lets the guard on only when one
  // is selected, be it now or from an earlier visit.
  next_->setVisible(anyOn);
  if (kind == "Meds") addNotesField(page);
}

// Replaces the stored list with the ticked choices in choice order: boxes 1 and 3 of A, B, C give
// A, C. `current_` is checked first because the page past the last question has no record to
// index.
void GuardQuestions::checkboxPressed() {
  if (current_ < 1 || current_ > count()) return;
  const core::Record& question = app_.session().guard_questions[static_cast<std::size_t>(current_ - 1)];
  const std::vector<std::string> choices = choicesOf(question);
  core::Record ticked = core::Record::array();
  for (std::size_t i = 0; i < checkboxes_.size() && i < choices.size(); ++i) {
    if (checkboxes_[i]->isOn()) ticked.push_back(choices[i]);
  }
  if (ticked.empty()) {
    // The stored list stays as it was; the question counts as unanswered.
    next_->setVisible(false);
    return;
  }
  app_.session().myData[core::textOf(question, "store")] = std::move(ticked);
  next_->setVisible(true);
}

// Builds the field and its caption for the medication question whatever the answer is; `showNotes`
// then decides whether they are seen, so a later press needs no rebuilding.
void GuardQuestions::addNotesField(engine::Group& page) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();
  const core::Record& user = app_.session().myData;
  const double y = kit.ScreenBottom - kNotesAboveBottom;
  engine::TextStyle style;
  style.fontSize = 10;
  style.align = engine::TextAlign::Center;
  style.wrapWidth = 318;
  notesCaption_ = display.newText(kMedsCaption, style, &page);
  notesCaption_->setPosition(kit.ScreenCenterX, y - kCaptionAbove);
  notesCaption_->setId("medsCaption");

  notes_ = display.newTextField(kit.ScreenCenterX, y, 240, 80, &page);
  notes_->control().setFontSize(14);
  notes_->control().setReturnKey("done");
  notes_->control().setText(core::textOf(user, "medstext"));
  notes_->control().setListener(viewLifetime().guard([this](const port::TextEditEvent& event) { notesEdited(event); }));
  // Shown while the answer is yes, also when the page is built again (an
  // edit of the profile shows the notes saved with the answers).
  showNotes(core::textOf(user, "Meds") == kMedsYes);
}

void GuardQuestions::showNotes(bool shown) {
  if (notesCaption_) notesCaption_->setVisible(shown);
  if (notes_) notes_->setVisible(shown);
}

// Runs on each press of a medication choice, after the answer itself has been stored. Any answer
// other than `kMedsYes` discards the notes.
void GuardQuestions::medsAnswered(const std::string& choice) {
  const bool yes = choice == kMedsYes;
  showNotes(yes);
  if (yes) return;
  // No medication: no notes go with the answers.
  app_.session().myData.erase("medstext");
  // The field is emptied along with the record, or notes typed before would reappear on a change
  // back to yes.
  if (notes_) notes_->control().setText("");
}

// Lifts the whole page while the notes are typed and keeps `medstext` in step with the field.
void GuardQuestions::notesEdited(const port::TextEditEvent& event) {
  engine::Transitions& transitions = app_.runtime().transitions();
  const auto content = container().shared_from_this();
  switch (event.phase) {
    case port::TextEditEvent::Phase::Began:
      if (core::SideMenu* menu = app_.sideMenu()) menu->setShown(false);
      // Out of the way of a keyboard on the screen; a device whose keyboard
      // is its own (a desktop) has nothing to lift the notes above.
      if (app_.device().screenKeyboard().present) {
        transitions.to(content, {{engine::Prop::Y, -kLift}}, {.time = kLiftTime});
      }
      break;
    // Stored on each change, so the text is held even if the guard moves on without ending the
    // edit.
    case port::TextEditEvent::Phase::Changed:
      app_.session().myData["medstext"] = event.text;
      break;
    case port::TextEditEvent::Phase::Ended:
    case port::TextEditEvent::Phase::Submitted:
      app_.session().myData["medstext"] = event.text;
      app_.device().nativeUi().dropKeyboard();
      // Also runs where nothing was lifted; the page is then at 0 already and stays there.
      transitions.to(content, {{engine::Prop::Y, 0}}, {.time = kLiftTime});
      break;
  }
}

// Touches during a slide are ignored, since both slots are in use until it ends. Eligibility is
// tested at each step, which works because unanswered questions do not count; a guard that fails
// stays on the page.
void GuardQuestions::next() {
  if (sliding_ || current_ > count()) return;
  if (ineligible(app_.session().myData)) {
    app_.showAlert({kIneligibleTitle, kIneligibleText, {"OK"}});
    return;
  }
  // Moved on before the dots and the slide, which both draw from `current_`.
  ++current_;
  drawDots();
  slide(-kPageWidth);
}

void GuardQuestions::previous() {
  if (sliding_ || current_ <= 1) return;
  --current_;
  drawDots();
  slide(kPageWidth);
}

// For NEXT the shift is -320: the old page goes from 0 to -320 while the new one is built at 320
// and comes to 0. PREVIOUS mirrors this with 320.
void GuardQuestions::slide(double shift) {
  engine::Transitions& transitions = app_.runtime().transitions();
  const engine::GroupPtr leaving = slots_[static_cast<std::size_t>(slot_)];
  transitions.to(leaving, {{engine::Prop::X, leaving->x() + shift}}, {.time = kSlideTime});
  // Switches between 0 and 1. It has to happen before `displayQuestion`, which would otherwise
  // clear the page that is still sliding off.
  slot_ = 1 - slot_;
  next_->setVisible(false);
  displayQuestion(-shift);
  sliding_ = true;
  const engine::GroupPtr arriving = slots_[static_cast<std::size_t>(slot_)];
  transitions.to(arriving, {{engine::Prop::X, 0}},
                 {.time = kSlideTime, .onComplete = viewLifetime().guard([this] {
                    sliding_ = false;
                    // The page that slid off is done with.
                    slots_[static_cast<std::size_t>(1 - slot_)]->removeAll();
                    // After the last question the box waits for the slide to end. With five
                    // questions this is when `current_` is 6.
                    if (current_ > count()) consent_->setVisible(true);
                  })});
}

void GuardQuestions::drawDots() {
  qx::QX& kit = app_.qx();
  dots_->removeAll();
  const int n = count();
  // Centres the row for any number of dots. With 5, `first` is (320 - 60) / 2 - 6 = 124, which
  // puts the dots at -24, -12, 0, 12 and 24 from the centre line.
  const double first = (kPageWidth - kDotSpacing * n) / 2 - 6;
  for (int i = 1; i <= n; ++i) {
    auto dot = dots_->insert(kit.qxImageRect(7, kit.ScreenCenterX - kPageWidth / 2 + kDotSpacing * i + first,
                                             kit.ScreenBottom - kDotsAboveBottom,
                                             i == current_ ? "dot_down@2x" : "dot_up@2x"));
    dot->setId("dot" + std::to_string(i));
  }
}

// Nothing is sent from here; only the session's record is put back, and only for an edit.
void GuardQuestions::leave() {
  app_.device().nativeUi().dropKeyboard();
  // Cancelling an edit keeps the answers the profile had; a guard signing
  // up finds its answers again on its next visit.
  core::Record& user = app_.session().myData;
  if (app_.session().profile_edit && user.is_object()) {
    for (const auto& [store, answer] : answersBefore_.items()) {
      if (answer.is_null()) {
        // The field was absent when the visit began, so it is removed rather than left as null.
        user.erase(store);
      } else {
        user[store] = answer;
      }
    }
  }
  app_.qx().FadeOut(kFade, app_.session().profile_edit ? "guardprofile" : "thankyou");
}

// The box is hidden and the wait overlay raised before the first save, so OK cannot be pressed
// again meanwhile.
void GuardQuestions::submit() {
  consent_->setVisible(false);
  app_.qx().waitOn(kSending);
  core::Record& user = app_.session().myData;
  // Sets in the session the same two values that `answerFields` sends, so screens that read
  // `myData` agree with the saved record.
  user["Approved"] = false;
  user["answeredQuestions"] = true;
  saveAnswers();
}

// The fields are gathered from the session on each call, so a retry sends the answers as they
// stand then. It takes no arguments, so `saveFailed` can repeat it through a member pointer.
void GuardQuestions::saveAnswers() {
  const core::Session& s = app_.session();
  app_.backend().saveUser(core::textOf(s.myData, "objectId"), answerFields(s.guard_questions, s.myData),
                          viewLifetime().guard([this](const backend::Result& result) { answersSaved(result); }));
}

void GuardQuestions::answersSaved(const backend::Result& result) {
  if (!result.ok()) {
    app_.print("error sending guarddata");
    saveFailed(&GuardQuestions::saveAnswers);
    return;
  }
  // The address goes out only once the answers are on file. If it then fails, RETRY repeats the
  // address alone, while OK in the consent box starts again from the answers.
  saveAddress();
}

void GuardQuestions::saveAddress() {
  const core::Session& s = app_.session();
  app_.backend().saveUser(core::textOf(s.myData, "objectId"), addressFields(s.GuardAddress),
                          viewLifetime().guard([this](const backend::Result& result) { addressSaved(result); }));
}

void GuardQuestions::addressSaved(const backend::Result& result) {
  if (!result.ok()) {
    app_.print("error sending address");
    saveFailed(&GuardQuestions::saveAddress);
    return;
  }
  // The wait overlay stays up until the next screen hides it.
  app_.qx().FadeOut(kFade, app_.session().profile_edit ? "approval" : "documents");
}

// `retry` names the step to repeat, so one handler serves both saves.
void GuardQuestions::saveFailed(void (GuardQuestions::*retry)()) {
  // RETRY repeats the save that failed, under the wait overlay. CANCEL, or
  // an alert that a suspend took away, gives the consent box back, whose OK
  // submits again and whose CANCEL leaves.
  app_.connectionErrorOrBack(viewLifetime().guard([this, retry] { (this->*retry)(); }),
                             viewLifetime().guard([this] {
                               // The overlay raised by `submit` is still up at this point and has
                               // to go before the guard can use the box again.
                               app_.qx().waitOff();
                               consent_->setVisible(true);
                             }));
}

}  // namespace screens

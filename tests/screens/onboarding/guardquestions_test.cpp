// The questionnaire: its pages by kind of answer, the answers held and
// restored, the eligibility rule, the slides and dots, the consent box and
// the two saves of the submission.

#include <gtest/gtest.h>

#include "platform/engine/widgets/switch_control.hpp"
#include "tests/screens/onboarding/onboarding_run.hpp"

namespace {

using nlohmann::json;
using onboarding_testing::kNewGuard;
using onboarding_testing::OnboardingRun;

// Walks a guard through the questionnaire on the simulated device and checks the pages, the
// session's record and the requests sent. question() builds the JSON a page is made from, and
// Questions puts such a list into the session before it opens the screen. Presses then write
// answers into the signed-in user's record under each question's store key, NEXT and PREVIOUS move
// between pages, and the step past the last question brings up the consent box. Agreeing there
// sends two saves in a row, so tests must answer the first before they can look at the second.
json question(int number, const char* text, const char* kind, const char* store, json choices) {
  // The first two entries are the offsets across and down, and the choice texts follow in the same
  // flat array. The guard card question thus holds [0, 300, "Yes", "No"], with its first choice at
  // index 2.
  json answers = json::array({0, 300});
  for (const auto& choice : choices) answers.push_back(choice);
  return {{"questionNum", number}, {"questionText", text}, {"answerType", kind}, {"store", store}, {"answers", answers}};
}

const json kCard = question(1, "Do you hold a Guard Card?", "Choice", "haveGuardCard", {"Yes", "No"});
const json kLaw = question(2, "Law enforcement?", "Choice", "LawEnforcement", {"Yes", "No"});
const json kMeds = question(3, "Any medication?", "Meds", "Meds", {"Yes", "No"});
const json kLanguages = question(4, "Languages?", "Choice2", "Language", {"English", "Spanish", "Korean"});
const json kNote = question(5, "Tell us more later.", "Essay", "Essay", json::array());

// The order in the constructor matters: the user and the questions must be in the session before
// the screen opens, since the pages are built from them. A `user` that already holds answers
// stands for a guard who returns to the questionnaire.
struct Questions {
  explicit Questions(json questions, json user = kNewGuard) {
    on.signIn(user);
    on.run.session().guard_questions = std::move(questions);
    // The size is read from the session's copy because `questions` has just been moved from.
    on.run.session().guard_numquestions = static_cast<int>(on.run.session().guard_questions.size());
    on.open("guardquestions");
  }
  // Choices count from 1. The result is null when the page has no such choice or the object is not
  // a switch, so callers can use it as a test for a choice's presence.
  std::shared_ptr<engine::Switch> choice(int k) {
    return std::dynamic_pointer_cast<engine::Switch>(on.run.h.driver().findId("choice" + std::to_string(k)));
  }
  // The switches' states on the page on show, in choice order.
  std::vector<bool> states(int choices) {
    std::vector<bool> on_;
    // A missing switch counts as off, so the result has exactly `choices` entries.
    for (int k = 1; k <= choices; ++k) on_.push_back(choice(k) && choice(k)->isOn());
    return on_;
  }
  bool nextShown() { return on.shownId("next"); }
  bool previousShown() { return on.shownId("previous"); }
  bool consentShown() { return on.shownId("consent-ok"); }
  // The number of the lit dot, 0 when none is.
  int litDot() {
    const auto lit = on.run.h.driver().findImage("dot_down@2x");
    // The id is a three-character prefix followed by the number, so dropping three characters
    // leaves what stoi needs.
    return lit ? std::stoi(lit->id().substr(3)) : 0;
  }
  int saves() { return on.run.fake().count("saveUser"); }
  // Answers every page with its first choice up to the consent box.
  void answerAll(int pages) {
    for (int page = 1; page <= pages; ++page) {
      // A choice that is already on is left alone, since a second tap would clear a checkbox.
      // Pages without choices are simply passed.
      if (choice(1) && !choice(1)->isOn()) {
        ASSERT_TRUE(on.run.h.driver().tap(*choice(1)));
      }
      on.press("next");
    }
    ASSERT_TRUE(consentShown());
  }

  OnboardingRun on;
};

TEST(GuardQuestions, EachKindOfAnswerBuildsItsPage) {
  {
    SCOPED_TRACE("radios: one choice at a time, NEXT once one is on");
    Questions q(json::array({kCard}));
    EXPECT_TRUE(q.on.run.h.shows("Do you hold a Guard Card?"));
    EXPECT_EQ(q.choice(1)->style(), engine::SwitchStyle::Radio);
    EXPECT_FALSE(q.nextShown());
    EXPECT_FALSE(q.previousShown());
    q.on.press("choice2");
    EXPECT_EQ(q.on.user()["haveGuardCard"], "No");
    EXPECT_TRUE(q.nextShown());
    q.on.press("choice1");
    // Choosing the first must switch the second off, though nothing pressed it again.
    EXPECT_EQ(q.states(2), (std::vector<bool>{true, false}));
    EXPECT_EQ(q.on.user()["haveGuardCard"], "Yes");
  }
  {
    SCOPED_TRACE("Meds: radios, and the notes field with its caption while the answer is yes");
    Questions q(json::array({kMeds}));
    EXPECT_EQ(q.choice(1)->style(), engine::SwitchStyle::Radio);
    // The caption is still hidden at this point, so the search has to include hidden objects. The
    // same object is then watched as it shows and hides.
    const auto caption = q.on.run.h.driver().findText("If the answer is yes then list them below", {.includeHidden = true});
    ASSERT_TRUE(caption);
    ASSERT_EQ(q.on.run.h.ui().controlsOf<sim::SimTextField>().size(), 1u);
    sim::SimTextField* notes = q.on.run.h.ui().controlsOf<sim::SimTextField>()[0];
    // The app runs on for a moment before visibility is read, here and after each change of the
    // answer.
    q.on.run.step(20);
    EXPECT_FALSE(caption->isShown()) << "unanswered";
    EXPECT_FALSE(notes->isShown());

    q.on.press("choice1");  // Yes
    q.on.run.step(20);
    EXPECT_TRUE(caption->isShown());
    EXPECT_TRUE(notes->isShown());
    // Typing goes straight into the user's record, without waiting for NEXT.
    ASSERT_TRUE(q.on.run.h.driver().replaceText(*notes, "Inhaler"));
    EXPECT_EQ(q.on.user()["medstext"], "Inhaler");

    q.on.press("choice2");  // No: the notes go
    q.on.run.step(20);
    EXPECT_FALSE(caption->isShown());
    EXPECT_FALSE(notes->isShown());
    // The key itself is removed, so notes from an earlier Yes cannot be sent along with a No.
    EXPECT_FALSE(q.on.user().contains("medstext"));
  }
  {
    SCOPED_TRACE("Meds answered yes before (an edit of the profile): the notes show with their text");
    json guard = kNewGuard;
    guard["Meds"] = "Yes";
    guard["medstext"] = "Inhaler";
    // Nothing is pressed in this block: the field and its text must come from the held record
    // alone.
    Questions q(json::array({kMeds}), guard);
    q.on.run.step(20);
    ASSERT_EQ(q.on.run.h.ui().controlsOf<sim::SimTextField>().size(), 1u);
    EXPECT_TRUE(q.on.run.h.ui().controlsOf<sim::SimTextField>()[0]->isShown());
    EXPECT_EQ(q.on.run.h.ui().controlsOf<sim::SimTextField>()[0]->text(), "Inhaler");
    EXPECT_TRUE(q.on.run.h.shows("If the answer is yes then list them below"));
  }
  {
    SCOPED_TRACE("checkboxes: the list of ticked choices in choice order");
    Questions q(json::array({kLanguages}));
    EXPECT_EQ(q.choice(1)->style(), engine::SwitchStyle::Checkbox);
    q.on.press("choice3");
    q.on.press("choice1");
    // Korean was ticked first, yet English leads, because the list follows the order of the
    // choices and not that of the presses.
    EXPECT_EQ(q.on.user()["Language"], json::array({"English", "Korean"}));
    EXPECT_TRUE(q.nextShown());
    q.on.press("choice3");
    EXPECT_EQ(q.on.user()["Language"], json::array({"English"}));
    // Clearing every box hides NEXT and leaves the stored list as it was.
    q.on.press("choice1");
    EXPECT_FALSE(q.nextShown());
    EXPECT_EQ(q.on.user()["Language"], json::array({"English"}));
  }
  {
    SCOPED_TRACE("any other kind: the text only, NEXT at once");
    Questions q(json::array({kNote}));
    EXPECT_TRUE(q.on.run.h.shows("Tell us more later."));
    EXPECT_FALSE(q.choice(1));
    EXPECT_TRUE(q.nextShown());
  }
}

TEST(GuardQuestions, TheChoicesStandWhereTheirOffsetsPlaceThemLevelWithTheirLabels) {
  struct Row {
    double across;
    double down;
  };
  for (const Row row : {Row{0, 300}, Row{12, 250}}) {
    SCOPED_TRACE(std::to_string(row.across) + " " + std::to_string(row.down));
    json shifted = kCard;
    // The two offsets are replaced in place at the head of the array; the choices stay the same,
    // so only the positions may change.
    shifted["answers"] = json::array({row.across, row.down, "Yes", "No"});
    Questions q(json::array({shifted}));
    for (int k = 1; k <= 2; ++k) {
      const port::Rect box = q.choice(k)->contentBounds();
      // The offset down is halved and the rows are 30 apart. With 300 the boxes start at 150 + 90
      // = 240 and 270; with 250 they start at 215 and 245.
      EXPECT_DOUBLE_EQ(box.yMin, row.down / 2 + 30 * (k + 2));
      // Unlike the one down, the offset across counts in full: 12 moves the box from 104 to 116
      // and its label from 140 to 152.
      EXPECT_DOUBLE_EQ(box.xMin, 104 + row.across);
      EXPECT_DOUBLE_EQ(box.yMax - box.yMin, 28);
      const auto label = q.on.run.h.driver().findText(k == 1 ? "Yes" : "No");
      ASSERT_TRUE(label);
      const port::Rect text = label->contentBounds();
      EXPECT_DOUBLE_EQ(text.xMin, 160 - 20 + row.across);
      // The middles are compared because the text and the 28 high switch need not be equally tall.
      EXPECT_DOUBLE_EQ((text.yMin + text.yMax) / 2, (box.yMin + box.yMax) / 2) << "level with its switch";
    }
  }
}

TEST(GuardQuestions, HeldAnswersShowAsChosen) {
  struct Row {
    const char* what;
    json held;
    std::vector<bool> lit;
  };
  // The held list is matched in a single pass over the choices. With Korean before English, the
  // pass looks for Korean past English and Spanish, finds it third, and then has no choices left
  // in which to find English. A lone "Spanish" in braces is a JSON list of one, while the unbraced
  // "English" is a plain text.
  const Row rows[] = {
      {"in choice order", {"English", "Korean"}, {true, false, true}},
      {"out of order: the walk stops matching", {"Korean", "English"}, {false, false, true}},
      {"one", {"Spanish"}, {false, true, false}},
      {"a text is no list", "English", {false, false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    json user = kNewGuard;
    user["Language"] = row.held;
    Questions q(json::array({kLanguages}), user);
    EXPECT_EQ(q.states(3), row.lit);
    // NEXT depends on a list being held, not on how many boxes were lit from it.
    EXPECT_EQ(q.nextShown(), row.held.is_array());
  }

  json user = kNewGuard;
  user["haveGuardCard"] = "No";
  user["LawEnforcement"] = "Yes";
  Questions q(json::array({kCard, kLaw}), user);
  EXPECT_EQ(q.states(2), (std::vector<bool>{false, true}));
  EXPECT_TRUE(q.nextShown()) << "answered already";
  q.on.press("next");
  EXPECT_EQ(q.states(2), (std::vector<bool>{true, false}));
  EXPECT_TRUE(q.nextShown());
}

TEST(GuardQuestions, NoGuardCardAndNoLawEnforcementCannotGoOn) {
  // The third question gives the guard a page to reach once the rule lets him pass.
  Questions q(json::array({kCard, kLaw, kNote}));
  q.on.press("choice2");  // no guard card
  q.on.press("next");
  ASSERT_EQ(q.litDot(), 2) << "one answer No and the other unanswered is no reason to stop";
  EXPECT_EQ(q.on.alert(), nullptr);

  q.on.press("choice2");  // no law enforcement
  // Pressing twice shows that dismissing the alert does not let the next press through.
  for (int press = 0; press < 2; ++press) {
    q.on.press("next");
    ASSERT_NE(q.on.alert(), nullptr);
    EXPECT_EQ(q.on.alert()->spec.title, "Sign up Questions");
    EXPECT_EQ(q.on.alert()->spec.message,
              "You need to have a Guard Card or have been (or currently are) in Law Enforcement to complete sign up.");
    EXPECT_EQ(q.on.alert()->spec.buttons, std::vector<std::string>{"OK"});
    ASSERT_TRUE(q.on.run.h.driver().pressAlertButton("OK"));
    EXPECT_EQ(q.litDot(), 2);
  }
  // PREVIOUS still works, so an answer can be changed.
  q.on.press("previous");
  ASSERT_EQ(q.litDot(), 1);
  q.on.press("choice1");
  q.on.press("next");
  // The first press leaves question 1 and this one leaves question 2, where the answer is still
  // No. The Yes on the guard card alone is enough to pass.
  q.on.press("next");
  EXPECT_EQ(q.litDot(), 3);
  EXPECT_EQ(q.on.alert(), nullptr);
}

TEST(GuardQuestions, PagesSlideOneAtATimeUnderTheirDots) {
  Questions q(json::array({kCard, kLaw}));
  // Lit and unlit dots are counted together: one for each of the two questions and none for the
  // empty page after them.
  EXPECT_EQ(q.on.run.h.driver().findAll([](const engine::DisplayObject& o) {
    return o.describe() == "dot_up@2x" || o.describe() == "dot_down@2x";
  }).size(), 2u);
  EXPECT_EQ(q.litDot(), 1);
  q.on.press("choice1");
  // tapId is used instead of press(), which would settle and so finish the slide before the test
  // can act within it.
  ASSERT_TRUE(q.on.run.h.tapId("next"));
  q.on.run.step(100);
  // A press during the slide is ignored.
  q.on.run.app->scenes().currentAs<screens::GuardQuestions>()->next();
  q.on.run.h.settle();
  EXPECT_EQ(q.litDot(), 2);
  EXPECT_TRUE(q.on.run.h.shows("Law enforcement?"));
  EXPECT_FALSE(q.on.run.h.shows("Do you hold a Guard Card?")) << "the page that slid off is gone";
  EXPECT_TRUE(q.previousShown());

  // Past the last question: the empty page, and the consent box once the
  // slide has ended.
  q.on.press("choice1");
  ASSERT_TRUE(q.on.run.h.tapId("next"));
  q.on.run.step(100);
  // The slide to the empty page is still running here, so the box must not be up yet.
  EXPECT_FALSE(q.consentShown());
  q.on.run.h.settle();
  EXPECT_TRUE(q.consentShown());
  // No dot belongs to the empty page, so none is lit.
  EXPECT_EQ(q.litDot(), 0);
  EXPECT_TRUE(q.on.run.h.shows("Submit and Confirm"));
  EXPECT_TRUE(q.on.run.h.shows(
      "I agree to the terms and conditions and hereby authorize Orvik Security to perform a background check on me."));
  // OK, CANCEL and TERMS from the top, as on the registration's consent box.
  const auto middleOf = [&](const char* id) { return q.on.run.h.driver().findId(id)->contentBounds().center().y; };
  // Y grows downwards, so a smaller value means higher on the screen.
  EXPECT_LT(middleOf("consent-ok"), middleOf("consent-cancel"));
  EXPECT_LT(middleOf("consent-cancel"), middleOf("consent-terms"));

  // Leaving in the middle and coming back starts again on question 1.
  q.on.press("consent-cancel");
  q.on.open("guardquestions");
  EXPECT_EQ(q.litDot(), 1);
  EXPECT_TRUE(q.on.run.h.shows("Do you hold a Guard Card?"));
  EXPECT_TRUE(q.nextShown()) << "answered on the earlier visit";
}

TEST(GuardQuestions, TheConsentBoxHasThreeWaysOut) {
  for (const bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "signing up");
    Questions q(json::array({kCard}));
    // The flag is set after the screen has opened but before the first answer, so it has to take
    // effect on a screen already on show.
    q.on.run.session().profile_edit = editing;
    q.answerAll(1);

    q.on.press("consent-terms");
    EXPECT_EQ(q.on.run.h.driver().overlayName(), "terms");
    // Closing the terms must lead back to the consent box, with the questionnaire still waiting
    // for a decision.
    q.on.run.app->scenes().hideOverlay();
    q.on.run.h.settle();
    EXPECT_TRUE(q.consentShown());

    q.on.press("consent-cancel");
    EXPECT_EQ(q.on.run.scene(), editing ? "guardprofile" : "thankyou");
    EXPECT_EQ(q.saves(), 0);
    if (editing) {
      // The new guard's record had no such key, so putting the old state back means removing it,
      // not storing an empty answer.
      EXPECT_FALSE(q.on.user().contains("haveGuardCard")) << "a cancelled edit keeps the profile's answers";
    } else {
      EXPECT_EQ(q.on.user()["haveGuardCard"], "Yes") << "the answers stay for the signed-in period";
    }
  }
}

TEST(GuardQuestions, CancellingAnEditPutsBackTheAnswersTheProfileHad) {
  json guard = kNewGuard;
  guard["haveGuardCard"] = "Yes";
  guard["Meds"] = "Yes";
  guard["medstext"] = "Inhaler";
  // The medication page is never reached. Its held answer and notes must come through the cancel
  // untouched.
  Questions q(json::array({kCard, kLaw, kMeds}), guard);
  q.on.run.session().profile_edit = true;
  q.on.press("choice2");  // the guard card: No
  q.on.press("next");
  q.on.press("choice1");  // law enforcement: Yes, unanswered before
  EXPECT_EQ(q.on.user()["haveGuardCard"], "No");
  EXPECT_EQ(q.on.user()["LawEnforcement"], "Yes");
  // This is the page's own CANCEL, pressed in the middle of the questions, not the one in the
  // consent box.
  q.on.press("cancel");
  EXPECT_EQ(q.on.run.scene(), "guardprofile");
  EXPECT_EQ(q.on.user()["haveGuardCard"], "Yes");
  // The question was unanswered before the edit, so the key has to go again instead of staying
  // with some value.
  EXPECT_FALSE(q.on.user().contains("LawEnforcement"));
  EXPECT_EQ(q.on.user()["Meds"], "Yes");
  EXPECT_EQ(q.on.user()["medstext"], "Inhaler");
  EXPECT_EQ(q.saves(), 0);
}

TEST(GuardQuestions, SubmissionSavesTheAnswersThenTheAddress) {
  for (const bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "signing up");
    Questions q(json::array({kCard, kLaw, kLanguages}));
    q.on.run.session().profile_edit = editing;
    // The address comes from the session, not from the questions, and is sent by the second save
    // only.
    q.on.run.session().GuardAddress = {{"latitude", 34.05},    {"longitude", -118.25}, {"streetDetail", "1200"},
                                       {"street", "Main St"},  {"city", "Los Angeles"}, {"region", "CA"},
                                       {"postalCode", "90012"}, {"country", "United States"}};
    q.answerAll(3);
    q.on.press("consent-ok");
    EXPECT_FALSE(q.consentShown());
    EXPECT_EQ(q.on.waitText(), "Sending Data ...");
    // The record on the device changes as soon as the submission starts, before the server has
    // answered.
    EXPECT_EQ(q.on.user()["answeredQuestions"], true);
    EXPECT_EQ(q.on.user()["Approved"], false);

    ASSERT_EQ(q.saves(), 1) << "the address waits for the answers";
    const auto* answers = q.on.run.fake().last("saveUser");
    EXPECT_EQ(answers->objectId, "g7");
    // The whole object is compared, so an extra field would fail the test as surely as a missing
    // one. jobType is no question's store key: the submission adds it, as it does Approved and
    // answeredQuestions.
    EXPECT_EQ(answers->params, (json{{"haveGuardCard", "Yes"},
                                     {"LawEnforcement", "Yes"},
                                     {"Language", {"English"}},
                                     {"jobType", 1},
                                     {"Approved", false},
                                     {"answeredQuestions", true}}));
    ASSERT_TRUE(q.on.run.fake().answer("saveUser", json::object()));
    q.on.run.h.settle();
    ASSERT_EQ(q.saves(), 2);
    // Latitude and longitude are sent together as one GeoPoint under "location", while the other
    // parts of the address keep their own keys.
    EXPECT_EQ(q.on.run.fake().last("saveUser")->params,
              (json{{"location", {{"__type", "GeoPoint"}, {"latitude", 34.05}, {"longitude", -118.25}}},
                    {"streetDetail", "1200"},
                    {"street", "Main St"},
                    {"city", "Los Angeles"},
                    {"region", "CA"},
                    {"country", "United States"},
                    {"postalCode", "90012"}}));
    // One answered save is not enough to leave: the next screen waits for the address as well.
    EXPECT_EQ(q.on.run.scene(), "guardquestions");
    ASSERT_TRUE(q.on.run.fake().answer("saveUser", json::object()));
    q.on.run.h.settle();
    EXPECT_EQ(q.on.run.scene(), editing ? "approval" : "documents");
  }
}

TEST(GuardQuestions, AFailedSaveOffersToRetryThatSaveOnly) {
  Questions q(json::array({kCard}));
  q.answerAll(1);
  q.on.press("consent-ok");
  ASSERT_TRUE(q.on.run.fake().fail("saveUser", "offline"));
  q.on.run.h.settle();
  ASSERT_NE(q.on.alert(), nullptr);
  EXPECT_EQ(q.on.alert()->spec.title, "Connection Error");
  EXPECT_EQ(q.on.alert()->spec.message, "Network error, please check you Internet connection and Retry");
  // The wait overlay stays up beneath the alert, so the submission still counts as running until
  // RETRY is pressed.
  EXPECT_EQ(q.on.waitText(), "Sending Data ...");
  ASSERT_TRUE(q.on.run.h.driver().pressAlertButton("RETRY"));
  q.on.run.h.settle();
  ASSERT_EQ(q.saves(), 2);
  // answeredQuestions is sent with the answers and not with the address, so it tells which of the
  // two saves went out.
  EXPECT_TRUE(q.on.run.fake().last("saveUser")->params.contains("answeredQuestions"));

  ASSERT_TRUE(q.on.run.fake().answer("saveUser", json::object()));
  q.on.run.h.settle();
  ASSERT_TRUE(q.on.run.fake().fail("saveUser", "offline"));
  q.on.run.h.settle();
  ASSERT_TRUE(q.on.run.h.driver().pressAlertButton("RETRY"));
  q.on.run.h.settle();
  // The four are the answers failed and sent again, then the address failed and sent again.
  // Starting over from the answers would have put answeredQuestions into the last one.
  ASSERT_EQ(q.saves(), 4);
  EXPECT_FALSE(q.on.run.fake().last("saveUser")->params.contains("answeredQuestions")) << "the address only";

  // A suspend takes the alert away: the consent box comes back instead of a
  // wait overlay with no end.
  ASSERT_TRUE(q.on.run.fake().fail("saveUser", "offline"));
  q.on.run.h.settle();
  // The alert is left unanswered on purpose, so that the suspend finds it still open.
  q.on.run.h.device().deliver(port::LifecycleEvent::Suspend);
  q.on.run.h.settle();
  EXPECT_EQ(q.on.waitText(), "");
  EXPECT_TRUE(q.consentShown());
}

}  // namespace

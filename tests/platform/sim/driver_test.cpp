/*
 * Drives the simulated device through cases that touch, type, search and wait, then compares what
 * the engine reported. The fixture builds a new harness and text log for each test; listeners
 * append to that log, and the expectations read it as one ordered record. Input goes from the
 * driver through the pixel mapping to the listeners. Time is a virtual clock, so a test has to
 * advance or settle it before it expects frames, timers or transitions to have run.
 */
#include "platform/sim/driver.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.hpp"

namespace {

using testing_support::Harness;

const char* phaseName(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began: return "began";
    case engine::TouchPhase::Moved: return "moved";
    case engine::TouchPhase::Ended: return "ended";
    case engine::TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

// A letterboxing screen, so that a slip in the pixel mapping misses small
// targets.
sim::SimConfig letterboxed() {
  sim::SimConfig config;
  // 768:1024 is 0.75, wider than the 320 x 568 area the tests fill (0.56), so height limits the
  // scale and space is left at the sides.
  config.screen = {768, 1024};
  return config;
}

struct DriverTest : ::testing::Test {
  Harness h{letterboxed()};
  std::vector<std::string> log;

  // Adds a rect to the stage whose listener logs phase and content position and returns handles.
  // Later rects lie in front of earlier ones. The listener keeps the id pointer rather than a copy
  // of the text, so id has to outlive the rect; string literals do.
  engine::RectPtr rect(const char* id, double x, double y, double w, double h2, bool handles) {
    engine::RectPtr made = h.display().newRect(x, y, w, h2, &h.runtime().stage());
    made->setId(id);
    made->setTouchListener([this, id, handles](const engine::TouchEvent& e) {
      char line[120];
      std::snprintf(line, sizeof line, "%s %s (%.3f,%.3f)", id, phaseName(e.phase), e.x, e.y);
      log.push_back(line);
      return handles;
    });
    return made;
  }
};

TEST_F(DriverTest, TapReachesTheFrontMostListenerAtTheCentreOfItsBounds) {
  // Both rects share a centre near the lower left corner. The front one spans x 8 to 16 and y 556
  // to 564, so an error of more than 4 units misses it.
  rect("back", 12, 560, 20, 12, true);
  rect("front", 12, 560, 8, 8, true);
  const std::vector<std::string> expected{"front began (12.000,560.000)",
                                          "front ended (12.000,560.000)"};
  ASSERT_TRUE(h.tapId("front"));
  EXPECT_EQ(log, expected);

  // A screen of another shape maps the same content elsewhere.
  h.setScreen({1242, 2688});
  log.clear();
  ASSERT_TRUE(h.tapId("front"));
  EXPECT_EQ(log, expected);
}

TEST_F(DriverTest, ACoveringHitTestableRectTakesTheTouch) {
  engine::RectPtr button = rect("button", 160, 284, 100, 40, true);
  engine::RectPtr blocker = rect("blocker", 160, 284, 320, 568, true);
  blocker->setVisible(false);
  // Although invisible, the blocker now takes part in hit testing, and it lies in front.
  blocker->setHitTestable(true);

  // tap aims at the button's centre and returns true although the blocker gets the touch, so the
  // log has to tell who received it.
  ASSERT_TRUE(h.driver().tap(*button));
  EXPECT_EQ(log, (std::vector<std::string>{"blocker began (160.000,284.000)",
                                           "blocker ended (160.000,284.000)"}));
  blocker->removeSelf();
  log.clear();
  ASSERT_TRUE(h.driver().tap(*button));
  EXPECT_EQ(log.front(), "button began (160.000,284.000)");
}

TEST_F(DriverTest, DragMovesInStepsWhileTheClockRuns) {
  rect("pad", 160, 284, 200, 200, true);
  std::vector<port::Millis> times;
  // Replaces the listener that rect() installed; the pad was added last, so it is at the back of
  // the child list.
  h.runtime().stage().children().back()->setTouchListener([&](const engine::TouchEvent& e) {
    log.push_back(std::string(phaseName(e.phase)) + " " + std::to_string(static_cast<int>(e.x)) +
                  "," + std::to_string(static_cast<int>(e.y)));
    times.push_back(e.time);
    return true;
  });
  // Four steps of 16 ms: each moves 40 / 4 = 10 right and 20 / 4 = 5 up, and the drag takes 4 * 16
  // = 64 ms. The end repeats the last position.
  ASSERT_TRUE(h.driver().drag(*h.findId("pad"), 40, -20, {4, 16}));
  EXPECT_EQ(log, (std::vector<std::string>{"began 160,284", "moved 170,279", "moved 180,274",
                                           "moved 190,269", "moved 200,264", "ended 200,264"}));
  EXPECT_EQ(times.back() - times.front(), 64);
  EXPECT_FALSE(h.driver().fingerDown());
}

TEST_F(DriverTest, FindsOnlyShownObjectsAndPrefersTheFrontMost) {
  engine::Group& stage = h.runtime().stage();
  engine::TextPtr under = h.display().newText("Save", {}, &stage);
  engine::TextPtr over = h.display().newText("Save", {}, &stage);
  engine::GroupPtr hiddenGroup = h.display().newGroup(&stage);
  // The text itself stays visible; its hidden parent is what takes it out of the searches.
  h.display().newText("Secret", {}, hiddenGroup.get());
  hiddenGroup->setVisible(false);

  EXPECT_EQ(h.driver().findText("Save"), over);
  EXPECT_EQ(h.driver().findText("Secret"), nullptr);
  EXPECT_NE(h.driver().findText("Secret", {.includeHidden = true}), nullptr);
  EXPECT_EQ(h.driver().findTextContaining("av"), over);
  EXPECT_EQ(h.driver().shownTexts(), (std::vector<std::string>{"Save", "Save"}));

  engine::ImagePtr star = h.display().newImageRect("icons/star.png", 10, 10, &stage);
  star->setId("star");
  EXPECT_EQ(h.driver().findImage("star.png"), star);
  EXPECT_EQ(h.driver().findId("star"), star);

  over->removeSelf();
  EXPECT_EQ(h.driver().findText("Save"), under);
  // h.tap reports a missing text as a non-fatal test failure; the macro catches that failure and
  // passes if the message matches.
  EXPECT_NONFATAL_FAILURE(h.tap("Secret"), "no shown text \"Secret\"");
}

TEST_F(DriverTest, TypesIntoNativeFieldsWithTheDeviceEventOrder) {
  auto email = h.display().newTextField(160, 100, 200, 30, &h.runtime().stage());
  auto password = h.display().newTextField(160, 140, 200, 30, &h.runtime().stage());
  email->control().setPlaceholder("Email");
  password->control().setPlaceholder("Password");
  for (auto* node : {email.get(), password.get()}) {
    node->control().setListener([this, node](const port::TextEditEvent& e) {
      // Indexed by the phase's numeric value, so the order must match the enumerators behind
      // e.phase.
      static const char* names[] = {"began", "changed", "ended", "submitted"};
      log.push_back(std::to_string(static_cast<int>(node->y())) + " " +
                    names[static_cast<int>(e.phase)] + " " + e.text);
    });
  }
  sim::SimTextField* emailField = sim::Driver::simField(*email);
  ASSERT_NE(emailField, nullptr);
  EXPECT_TRUE(h.driver().tap(*email));  // the field takes the keyboard
  // type sends one change per character, giving a and then ab. fillIn then sets pw in a single
  // change and ends editing, so no field holds the keyboard at the end.
  EXPECT_TRUE(h.driver().type(*emailField, "ab"));
  EXPECT_TRUE(h.fillIn("Password", "pw"));
  EXPECT_EQ(log, (std::vector<std::string>{"100 began ", "100 changed a", "100 changed ab",
                                           "100 ended ab", "140 began ", "140 changed pw",
                                           "140 ended pw"}));
  EXPECT_EQ(email->control().text(), "ab");
  EXPECT_EQ(h.ui().keyboard().focused(), nullptr);
}

TEST_F(DriverTest, DumpListsTheSceneTreeControlsAndAlerts) {
  engine::RectPtr cover = h.display().newRect(160, 284, 320, 568, &h.runtime().stage());
  cover->setId("cover");
  cover->setAlpha(0.5);
  h.display().newText("Sign in", {}, &h.runtime().stage());
  engine::GroupPtr hidden = h.display().newGroup(&h.runtime().stage());
  h.display().newText("Invisible", {}, hidden.get());
  hidden->setVisible(false);
  auto field = h.display().newTextField(160, 100, 200, 30, &h.runtime().stage());
  field->control().setPlaceholder("Email");
  h.ui().showAlert({"Offline", "Check your connection", {"Retry", "Cancel"}}, nullptr);
  h.advance(20);  // a frame places the field

  const std::string dump = h.dump();
  EXPECT_NE(dump.find("scene: -  overlay: -  transitions: 0\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\n  rect #cover"), std::string::npos) << dump;
  EXPECT_NE(dump.find("alpha=0.5"), std::string::npos) << dump;
  EXPECT_NE(dump.find("text \"Sign in\" at (0,0)"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Invisible"), std::string::npos) << dump;
  EXPECT_NE(dump.find("textfield #1 text=\"\" placeholder=\"Email\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"Offline\" \"Check your connection\" [Retry | Cancel]"), std::string::npos)
      << dump;
  EXPECT_NE(h.driver().dump({.includeHidden = true}).find("Invisible"), std::string::npos);
}

TEST_F(DriverTest, RunUntilIdleStopsAtTheLimitWithARepeatingTimer) {
  int ticks = 0;
  h.runtime().timers().every(100, [&] { ++ticks; });
  const port::Millis start = h.device().loop().uptimeMs();
  // The repeating timer keeps the loop from going idle, so the limit ends the wait. The tick due
  // exactly at 1000 ms still runs: 1000 / 100 = 10.
  EXPECT_FALSE(h.runUntilIdle(1000));
  EXPECT_EQ(h.device().loop().uptimeMs() - start, 1000);
  EXPECT_EQ(ticks, 10);
}

TEST_F(DriverTest, SettleWaitsForTransitionsAndScenes) {
  testing_support::SceneScript script;
  script.create = [this](engine::Scene& scene, const engine::SceneEvent&) {
    h.display().newText("Welcome", {}, &scene.view());
  };
  h.addScene("home", script);
  h.scenes().gotoScene("home");
  engine::RectPtr box = h.display().newRect(0, 0, 10, 10, &h.runtime().stage());
  engine::TransitionOptions slide;
  slide.time = 300;
  h.runtime().transitions().to(box, {{engine::Prop::X, 200}}, slide);

  // The slide is only registered so far; settle has to run its 300 ms before x reaches 200.
  EXPECT_EQ(h.driver().transitions().size(), 1u);
  EXPECT_TRUE(h.settle());
  EXPECT_DOUBLE_EQ(box->x(), 200);
  EXPECT_TRUE(h.driver().transitions().empty());
  EXPECT_EQ(h.driver().sceneName(), "home");
  EXPECT_TRUE(h.shows("Welcome"));
  EXPECT_EQ(*script.log, (std::vector<std::string>{"create", "show will", "show did"}));
}

}  // namespace

/*
 * Drives a started app onto the update screen and checks that nothing there leads off it. A single
 * AppRun goes from the menu to the scene with a wait raised, then steps and settles before the
 * screen is read. Text, style and images are checked first, and taps come last.
 */
#include "screens/entry/version.hpp"

#include <gtest/gtest.h>

#include "tests/core/app_fixture.hpp"

namespace {

using app_testing::AppRun;

TEST(VersionScreen, TellsOfTheNewVersionAndHasNoWayOut) {
  AppRun run;
  run.startToMenu();
  // Raised before the switch on purpose: without it, the isWaiting check below would pass even if
  // entering the scene left a wait up.
  run.app->qx().waitOn("Refreshing Data...");
  run.app->gotoScene("version");
  run.step();
  EXPECT_FALSE(run.app->qx().isWaiting());
  run.h.settle();
  EXPECT_EQ(run.app->qx().curtainAlpha(), 0);

  EXPECT_TRUE(run.h.shows("There is a new version available. Please go to the App Store and download the latest version."));
  const auto message = std::dynamic_pointer_cast<engine::Text>(run.h.find("There is a new version available. Please go to the App Store and download the latest version."));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->style().fontSize, 16);
  EXPECT_EQ(message->style().wrapWidth, 230);
  EXPECT_EQ(message->style().align, engine::TextAlign::Center);
  // The spaced title's letters, in the accent colour.
  const auto letters = run.h.driver().findAll([](const engine::DisplayObject& object) {
    const auto* text = dynamic_cast<const engine::Text*>(&object);
    return text != nullptr && text->text().size() == 1 && text->style().color == qx::kAccent;
  });
  // The title is drawn as one Text per letter, so the one-character filter passes over the long
  // message and counts ten.
  EXPECT_EQ(letters.size(), 10u);
  EXPECT_NE(run.h.driver().findImage("header_keel@2x"), nullptr);
  EXPECT_NE(run.h.driver().findImage("title@2x"), nullptr);

  // No buttons; touches anywhere are swallowed by the background.
  EXPECT_TRUE(run.h.driver()
                  .findAll([](const engine::DisplayObject& object) {
                    return dynamic_cast<const engine::Button*>(&object) != nullptr;
                  })
                  .empty());
  // Near two opposite corners and in the middle, with the scene checked after each tap.
  for (const port::Point at : {port::Point{10, 10}, port::Point{160, 284}, port::Point{300, 550}}) {
    run.h.driver().tapAt(at);
    run.h.settle();
    EXPECT_EQ(run.scene(), "version");
  }
}

}  // namespace

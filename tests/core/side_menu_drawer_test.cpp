#include "core/side_menu_drawer.hpp"

#include <gtest/gtest.h>

#include "screens/common/drawer_screen.hpp"
#include "qxlibs/storage.hpp"
#include "screens/info/about.hpp"
#include "screens/info/insurance.hpp"
#include "tests/core/real_parts.hpp"

namespace {

using app_testing::AppRun;
using app_testing::drawerRows;
using app_testing::kClient;
using app_testing::kGuardApproved;
using app_testing::kGuardWaiting;
using app_testing::signInAs;
using nlohmann::json;
using Rows = std::vector<std::string>;

const Rows kClientRows{"SHOW EVENTS", "RATE GUARDS", "INSURANCE", "PAYMENT", "SUPPORT", "ABOUT US", "SIGN OUT"};
const Rows kGuardRows{"JOBS AVAILABLE", "JOBS ACCEPTED", "EARNINGS", "PROFILE", "PROMOTIONS",
                      "DOCUMENTS",      "SUPPORT",       "ABOUT US", "SIGN OUT"};

// The app with its own drawer, started to the menu; `about` is the real
// screen, the drawer screen the tests open the drawer on.
struct Drawer : ::testing::Test {
  Drawer() {
    app_testing::useRealParts(run);
    run.h.scenes().add("about", [this] { return std::make_unique<screens::About>(*run.app); });
    run.h.scenes().add("insurance", [this] { return std::make_unique<screens::Insurance>(*run.app); });
    run.startToMenu();
  }

  // Goes to `about` and opens the drawer there, the slide finished.
  void openDrawer() {
    run.app->gotoScene("about");
    run.h.settle();
    ASSERT_TRUE(run.h.tapId("menu"));
    run.h.settle();
    ASSERT_EQ(run.session().list_offset, 280);
  }
  // Taps a row near its left end, where the drawer shows first.
  void tapRow(const std::string& label) {
    const auto text = run.h.find(label);
    ASSERT_TRUE(text);
    run.h.driver().tapAt({10, text->contentBounds().center().y});
  }
  // The content container of a drawer screen.
  engine::DisplayPtr containerOf(const std::string& name) {
    auto* screen = run.h.scenes().find(name);
    if (screen == nullptr || !screen->hasView() || screen->view().numChildren() == 0) return nullptr;
    return screen->view().children()[0];
  }

  // The drawer itself, and its display objects.
  const core::SideMenuDrawer* menu() { return dynamic_cast<const core::SideMenuDrawer*>(run.app->sideMenu()); }
  engine::ContainerPtr drawer() { return menu() != nullptr ? menu()->drawer() : nullptr; }

  AppRun run;
};

TEST_F(Drawer, ShowsTheRowsOfTheUsersKindBeneathEveryScreen) {
  struct Row {
    json user;
    Rows rows;
  };
  json other = kClient;
  other["UserType"] = "Agent";  // anything but "Client" counts as a guard
  const Row table[] = {{kClient, kClientRows}, {kGuardApproved, kGuardRows}, {other, kGuardRows}};
  for (const Row& row : table) {
    SCOPED_TRACE(row.user.dump());
    signInAs(run, row.user);
    EXPECT_EQ(drawerRows(run), row.rows);
    // One drawer, at the back of the stage under the screens.
    engine::Stage& stage = run.h.runtime().stage();
    ASSERT_TRUE(drawer());
    EXPECT_EQ(stage.indexOf(*drawer()), 0);
    EXPECT_LT(stage.indexOf(*drawer()), stage.indexOf(run.h.runtime().sceneLayer()));
    EXPECT_EQ(run.h.driver()
                  .findAll([](const engine::DisplayObject& o) { return o.describe() == "bg_sidemenu.png"; },
                           {.includeHidden = true})
                  .size(),
              1u);
  }
  EXPECT_EQ(menu()->nameText()->text(), "Ann Lee");
}

TEST_F(Drawer, SlidesTheScreenOpenWithOvershootAndClosedAtConstantSpeed) {
  signInAs(run, kClient);
  run.app->gotoScene("about");
  run.h.settle();
  const auto screen = containerOf("about");
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->x(), 0);
  EXPECT_EQ(run.app->qx().curtainAlpha(), 0);  // faded in, the drawer closed

  drawer()->setAlpha(0);  // as a screen lifting its content for the keyboard does
  ASSERT_TRUE(run.h.tapId("menu"));
  EXPECT_EQ(run.session().list_offset, 280);  // at once
  EXPECT_EQ(drawer()->alpha(), 1);
  double furthest = 0;
  for (int ms = 0; ms < 500; ms += 10) {
    run.step(10);
    furthest = std::max(furthest, screen->x());
  }
  run.h.settle();
  EXPECT_GT(furthest, 280);
  EXPECT_EQ(screen->x(), 280);

  ASSERT_TRUE(run.h.tapId("menu"));
  EXPECT_EQ(run.session().list_offset, 0);
  run.step(100);
  EXPECT_NEAR(screen->x(), 140, 15);
  run.h.settle();
  EXPECT_EQ(screen->x(), 0);
}

TEST_F(Drawer, AScreenChosenFromTheDrawerSlidesInFromItsOffset) {
  signInAs(run, kClient);
  openDrawer();
  const double curtain = run.app->qx().curtainAlpha();
  tapRow("INSURANCE");
  run.step();
  ASSERT_EQ(run.scene(), "insurance");
  const auto screen = containerOf("insurance");
  ASSERT_TRUE(screen);
  EXPECT_GT(screen->x(), 200);  // it stood at 280 and is sliding closed
  EXPECT_EQ(run.session().list_offset, 0);
  run.h.settle();
  EXPECT_EQ(screen->x(), 0);
  EXPECT_EQ(run.app->qx().curtainAlpha(), curtain);  // no curtain on the way
}

// The open drawer closes by the menu button, by a tap on the strip of the
// screen left in view, or by the back key (a desktop's Escape); the screen
// beneath the strip takes no touch meanwhile, and once closed it takes
// them again.
TEST_F(Drawer, TheMenuTheUncoveredStripOrTheBackKeyClosesIt) {
  struct Way {
    const char* what;
    void (*close)(Drawer&);
  };
  const Way ways[] = {
      {"the menu button", [](Drawer& t) { ASSERT_TRUE(t.run.h.tapId("menu")); }},
      {"a tap on the strip", [](Drawer& t) { t.run.h.driver().tapAt({305, 300}); }},
      {"the back key", [](Drawer& t) { t.run.h.device().pressBack(); }},
  };
  signInAs(run, kClient);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    openDrawer();
    const auto screen = containerOf("about");
    ASSERT_TRUE(screen);
    way.close(*this);
    EXPECT_EQ(run.session().list_offset, 0);
    run.h.settle();
    EXPECT_EQ(screen->x(), 0);
    EXPECT_EQ(run.scene(), "about");
    EXPECT_FALSE(run.h.driver().findId("drawerShield", {.includeHidden = true})) << "nothing left over the screen";
  }

  // Only a touch that begins on the strip closes it.
  openDrawer();
  run.h.driver().dragFrom({10, 500}, 300, 0);  // below the rows
  run.h.settle();
  EXPECT_EQ(run.session().list_offset, 280) << "a drag from the drawer that ends on the strip is no tap";

  // Closed, the back key does nothing.
  ASSERT_TRUE(run.h.tapId("menu"));
  run.h.settle();
  run.h.device().pressBack();
  run.h.settle();
  EXPECT_EQ(run.session().list_offset, 0);
  EXPECT_EQ(containerOf("about")->x(), 0);
  EXPECT_EQ(run.scene(), "about");
}

TEST_F(Drawer, ARowActsOnlyWhileTheDrawerIsOpenOrOpening) {
  struct Row {
    const char* what;
    void (*prepare)(Drawer&);
    bool acts;
  };
  const Row table[] = {
      {"closed", [](Drawer&) {}, false},
      {"closing",
       [](Drawer& t) {
         t.openDrawer();
         ASSERT_TRUE(t.run.h.tapId("menu"));
         t.run.step(50);
       },
       false},
      {"opening",
       [](Drawer& t) {
         t.run.app->gotoScene("about");
         t.run.h.settle();
         ASSERT_TRUE(t.run.h.tapId("menu"));
         t.run.step(100);
       },
       true},
      {"open", [](Drawer& t) { t.openDrawer(); }, true},
  };
  signInAs(run, kClient);
  for (const Row& row : table) {
    SCOPED_TRACE(row.what);
    run.app->gotoScene("support");  // a screen that leaves the drawer uncovered
    run.app->qx().FadeIn(1);
    run.h.settle();
    run.session().list_offset = 0;
    row.prepare(*this);
    const std::string before = run.scene();
    tapRow("PAYMENT");
    run.h.settle();
    EXPECT_EQ(run.scene(), row.acts ? "payment" : before);
  }
}

TEST_F(Drawer, EveryRowOfEachKindLeadsToItsScreen) {
  struct Row {
    const char* label;
    const char* screen;
  };
  const std::vector<Row> clientRows{{"SHOW EVENTS", "showevents"}, {"RATE GUARDS", "showrating"},
                                    {"INSURANCE", "insurance"},    {"PAYMENT", "payment"},
                                    {"SUPPORT", "support"},        {"ABOUT US", "about"},
                                    {"SIGN OUT", "menu"}};
  const std::vector<Row> guardRows{{"JOBS AVAILABLE", "showjobs"}, {"JOBS ACCEPTED", "accepted"},
                                   {"EARNINGS", "earnings"},       {"PROFILE", "guardprofile"},    {"PROMOTIONS", "promotions"},
                                   {"DOCUMENTS", "documents2"},    {"SUPPORT", "support"},
                                   {"ABOUT US", "about"},          {"SIGN OUT", "menu"}};
  const std::pair<json, std::vector<Row>> kinds[] = {{kClient, clientRows}, {kGuardApproved, guardRows}};
  for (const auto& [user, rows] : kinds) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(user.value("UserType", "")) + ": " + row.label);
      signInAs(run, user);
      openDrawer();
      tapRow(row.label);
      run.h.settle();
      EXPECT_EQ(run.scene(), row.screen);
      // The real drawer screens slide closed over the drawer once entered,
      // which also shows that "ABOUT US", chosen on about, acted.
      const std::string screen = row.screen;
      if (screen == "about" || screen == "insurance") {
        EXPECT_EQ(run.session().list_offset, 0);
      }
    }
  }
}

TEST_F(Drawer, AGuardNotYetApprovedIsSentWhereItsOnboardingStands) {
  struct Row {
    const char* what;
    json user;
    const char* available;  // where JOBS AVAILABLE leads
    const char* accepted;   // where JOBS ACCEPTED leads
  };
  json noAnswers = kGuardWaiting;
  noAnswers["answeredQuestions"] = false;
  json noPictures = kGuardWaiting;
  noPictures["uploadedPics"] = false;
  json unknown = kGuardWaiting;
  unknown.erase("answeredQuestions");
  const Row table[] = {
      {"approved", kGuardApproved, "showjobs", "accepted"},
      {"waiting for approval", kGuardWaiting, "approval", "approval"},
      {"questions not answered", noAnswers, "thankyou", "thankyou"},
      {"pictures not uploaded", noPictures, "thankyou", "thankyou"},
      {"answers not known", unknown, "approval", "approval"},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.what);
    signInAs(run, row.user);
    for (const auto& [label, screen] : {std::pair{"JOBS AVAILABLE", row.available}, {"JOBS ACCEPTED", row.accepted}}) {
      openDrawer();
      tapRow(label);
      run.h.settle();
      EXPECT_EQ(run.scene(), screen) << label;
    }
  }
}

TEST_F(Drawer, SignOutKeepsTheUserNameStopsAutomaticSignInAndEndsOnTheMenu) {
  run.session().login_info = {{"username", "ann@example.test"}, {"password", "pw 1"}, {"autologin", true}};
  signInAs(run, kClient);
  openDrawer();
  tapRow("SIGN OUT");
  run.h.settle();

  EXPECT_EQ(run.scene(), "menu");
  EXPECT_EQ(drawer(), nullptr);
  EXPECT_FALSE(run.h.shows("SIGN OUT"));
  EXPECT_EQ(run.session().list_offset, 0);
  EXPECT_EQ(run.h.scenes().find("showevents"), nullptr);  // discarded, built afresh next time
  EXPECT_EQ(run.fake().count("saveUser") + run.fake().count("callFunction"), 0);
  const json saved = qx::loadTable(run.h.device().directories(), "settings.dat");
  EXPECT_EQ(saved, (json{{"username", "ann@example.test"}, {"autologin", false}}));

  // The other kind signs in: the other rows.
  signInAs(run, kGuardApproved);
  EXPECT_EQ(run.scene(), "showjobs");
  EXPECT_EQ(drawerRows(run), kGuardRows);
  EXPECT_EQ(menu()->nameText()->text(), "Bo Kim");
}

TEST_F(Drawer, ShowsTheUsersPictureOrTheDefaultOne) {
  struct Row {
    const char* what;
    json photo;  // userPhoto; null: none
    int status;  // of the download
    const char* shows;
  };
  const json file = {{"__type", "File"}, {"name", "p.jpg"}, {"url", "http://files.example.test/p.jpg"}};
  const Row table[] = {
      {"no picture", nullptr, 0, "avatar_default.png"},
      {"not a file", "p.jpg", 0, "avatar_default.png"},
      {"a stored picture", file, 200, "profilepic.jpg"},
      {"a failed download", file, 404, "avatar_default.png"},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.what);
    run.h.http().clearRoutes();
    if (row.status != 0) run.h.http().respond("GET", "/p.jpg", row.status, "jpeg bytes");
    json user = kClient;
    if (!row.photo.is_null()) user["userPhoto"] = row.photo;
    const int before = static_cast<int>(run.h.http().requests().size());
    signInAs(run, user);
    run.h.settle();

    const auto& avatar = menu()->avatar();
    ASSERT_TRUE(avatar);
    ASSERT_TRUE(avatar->mask().has_value());
    EXPECT_EQ(avatar->mask()->scaleX, 0.5);
    EXPECT_NE(avatar->mask()->file.find("avatar_mask_small.png"), std::string::npos);
    ASSERT_EQ(avatar->numChildren(), 1u);
    const auto picture = std::dynamic_pointer_cast<engine::Image>(avatar->children()[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->fill().name(), row.shows);
    EXPECT_EQ(picture->width(), 97);
    EXPECT_EQ(static_cast<int>(run.h.http().requests().size()) - before, row.status != 0 ? 1 : 0);
    if (row.status != 0) {
      EXPECT_EQ(run.h.http().requests().back().request.url, "https://files.example.test/p.jpg");
    }
  }
}

}  // namespace

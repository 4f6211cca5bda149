#pragma once

// The whole app started on a simulated device, its backend scripted, and the
// screens of later work standing in as empty screens that log their phases.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app.hpp"
#include "qxlibs/login_settings.hpp"
#include "screens/screen_registry.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/scripted_backend.hpp"

namespace app_testing {

using nlohmann::json;

inline core::BuildSettings testSettings(bool productionMode = false) {
  core::BuildSettings settings;
  settings.productionMode = productionMode;
  settings.production = {"https://prod.invalid/parse", "prodAppId", "prodRestKey"};
  settings.development = {"https://dev.invalid/parse", "devAppId", "devRestKey"};
  settings.pushSenderId = "123456789012";
  return settings;
}

struct FakeSideMenu final : core::SideMenu {
  std::vector<std::string> built;  // the user kind of each setup_list
  std::string name;
  bool shown = true;
  int removed = 0;
  void setup_list(const std::string& userType) override { built.push_back(userType); }
  void setName(const std::string& text) override { name = text; }
  void setShown(bool on) override { shown = on; }
  void remove() override { ++removed; }
  void setCloser(std::function<void()> /*close*/) override {}
};

struct FakeNotifications final : core::NotificationHandler {
  std::vector<port::PushEvent> events;
  int installsLinked = 0;
  void onNotification(const port::PushEvent& event) override { events.push_back(event); }
  void gRegisterInstall() override { ++installsLinked; }
};

// Every screen of later work that start-up, sign-in or resume can lead to.
inline const std::vector<std::string> kLaterScreens{
    "menu",     "signin",     "forgot",     "registerclient", "registerguard", "guardquestions",
    "showevents", "addevent", "support",    "showrating",
    "about",    "insurance",  "showjobs",   "accepted",       "jobdetails",    "promotions",
    "documents2", "documents", "guardprofile",   "thankyou",      "approval"};

struct AppOptionsForTest {
  core::BuildSettings settings = testSettings();
  bool restBackend = false;  // the real REST client on the simulated network
  bool withParts = true;     // a side menu and a notification handler that record
  bool realParts = false;    // the app's own drawer and notification handling instead
  std::vector<std::string> missingScreens;  // of kLaterScreens, left out
};

// Moves to a screen that does not exist are faults: a test fails on one
// unless it says it expects it.

class AppRun {
 public:
  explicit AppRun(sim::SimConfig config = {}, AppOptionsForTest options = {}) : h(std::move(config)) {
    std::ofstream(h.device().directories().resources / "Lumo_intro_2.mp4") << "video";
    core::AppOptions appOptions;
    appOptions.settings = options.settings;
    if (!options.restBackend) {
      appOptions.backendFactory = [this](port::Device& device, backend::BackendConfig given) {
        backendConfig = std::move(given);
        auto fake = std::make_unique<testing_support::ScriptedBackend>(device.loop());
        backend = fake.get();
        return fake;
      };
    }
    if (options.realParts) {
      appOptions.sideMenu = core::makeSideMenu;
      appOptions.notifications = core::makeNotificationHandler;
    } else if (options.withParts) {
      appOptions.sideMenu = [this](core::App&) {
        auto menu = std::make_unique<FakeSideMenu>();
        sideMenu = menu.get();
        return menu;
      };
      appOptions.notifications = [this](core::App&) {
        auto handler = std::make_unique<FakeNotifications>();
        notifications = handler.get();
        return handler;
      };
    } else {
      appOptions.sideMenu = nullptr;       // the app without its drawer
      appOptions.notifications = nullptr;  // and without notification handling
    }
    appOptions.unknownScene = unknownSceneCheck();
    app = std::make_unique<core::App>(h.runtime(), std::move(appOptions));
    screens::registerScreens(*app);
    for (const std::string& name : kLaterScreens) placeholder(name);
    // A screen left out has no factory, whether or not the app has one.
    for (const std::string& name : options.missingScreens) h.scenes().add(name, nullptr);
    expectUnknownScenes = !options.missingScreens.empty();
  }

  // Fails the test on a move to a screen that does not exist, unless
  // `expectUnknownScenes` is set; each such move is kept in unknownScenes.
  std::function<void(const std::string&)> unknownSceneCheck() {
    return [this](const std::string& name) {
      unknownScenes.push_back(name);
      if (!expectUnknownScenes) ADD_FAILURE() << "a move to the unknown screen \"" << name << "\"";
    };
  }
  ~AppRun() { app.reset(); }

  // A screen that only logs its phases, under that name.
  void placeholder(const std::string& name) {
    testing_support::SceneScript script;
    logs[name] = script.log;
    h.addScene(name, script);
  }
  // How many times the screen was shown (its "show did" phases).
  int shown(const std::string& name) const {
    const auto log = logs.find(name);
    if (log == logs.end()) return 0;
    return static_cast<int>(std::count(log->second->begin(), log->second->end(), "show did"));
  }
  std::string scene() { return h.driver().sceneName(); }

  void saveLogin(const json& info) {
    ASSERT_TRUE(qx::saveLoginSettings(h.device().directories(), h.device().credentials(), "settings.dat", info));
  }

  core::Session& session() { return app->session(); }
  testing_support::ScriptedBackend& fake() { return *backend; }

  // Lets what is due now run.
  void step(port::Millis ms = 1) { h.advance(ms); }

  // The splash's five lists, answered in turn as they are asked for.
  void answerStartupLists(const json& params = json::object(),
                          const json& switches = json::array({{{"guard", true}, {"exec", true}, {"armed", true}}})) {
    step(100);
    ASSERT_TRUE(backend->answerQuery("questions", json::array({{{"questionNum", 1}}, {{"questionNum", 2}}})));
    step();
    ASSERT_TRUE(backend->answerQuery("catchment", json::array({{{"top", 34.2}}})));
    step();
    ASSERT_TRUE(backend->answerQuery("promotions", json::array({{{"promoactive", true}}})));
    step();
    ASSERT_TRUE(backend->answerQuery("orvikconfig", switches));
    step();
    ASSERT_TRUE(backend->answer("fetchConfig", {{"params", params}}));
    step(100);  // the pause before the saved login is read
  }

  // Started with no saved login, the video over: ends on the menu.
  void startToMenu() {
    app->start();
    answerStartupLists();
    h.driver().finishVideo();
    h.settle();
    ASSERT_EQ(scene(), "menu");
  }

  testing_support::Harness h;
  testing_support::ScriptedBackend* backend = nullptr;  // owned by the app
  backend::BackendConfig backendConfig;
  FakeSideMenu* sideMenu = nullptr;
  FakeNotifications* notifications = nullptr;
  std::unique_ptr<core::App> app;
  std::map<std::string, std::shared_ptr<std::vector<std::string>>> logs;
  bool expectUnknownScenes = false;
  std::vector<std::string> unknownScenes;
};

inline const json kClient = {{"objectId", "c1"},      {"username", "ann@example.test"}, {"UserType", "Client"},
                             {"firstName", "Ann"},    {"lastName", "Lee"},              {"sessionToken", "r:ann"}};
inline const json kGuardApproved = {{"objectId", "g1"}, {"UserType", "Guard"}, {"Approved", true},
                                    {"firstName", "Bo"}, {"lastName", "Kim"}};
inline const json kGuardWaiting = {{"objectId", "g2"},        {"UserType", "Guard"}, {"Approved", false},
                                   {"answeredQuestions", true}, {"uploadedPics", true}};

}  // namespace app_testing

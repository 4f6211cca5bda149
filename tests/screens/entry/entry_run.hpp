#pragma once

// The app on the simulated device with the real welcome menu, sign-in,
// password-reset and registration screens in place of the fixture's empty
// stand-ins; every other screen stays an empty one that logs its phases.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "screens/entry/forgot.hpp"
#include "screens/entry/menu.hpp"
#include "screens/entry/registerclient.hpp"
#include "screens/entry/registerguard.hpp"
#include "screens/entry/signin.hpp"
#include "tests/core/app_fixture.hpp"

namespace entry_testing {

using app_testing::AppRun;
using nlohmann::json;

inline constexpr const char* kGuardPictures[] = {"guardcardimg.jpg", "driverimg.jpg", "cprimg.jpg", "lawimg.jpg",
                                                 "firearmimg.jpg"};

class EntryRun {
 public:
  explicit EntryRun(app_testing::AppOptionsForTest options = {}) : run({}, std::move(options)) {
    real<screens::Menu>("menu");
    real<screens::Signin>("signin");
    real<screens::Forgot>("forgot");
    real<screens::RegisterClient>("registerclient");
    real<screens::RegisterGuard>("registerguard");
    if (!run.app->scenes().has("terms")) run.placeholder("terms");
  }

  // Started without a saved login, on the menu, then on `screen` through
  // the menu's button of that name (the reset through the sign-in's).
  void openFromMenu(const std::string& screen) {
    run.startToMenu();
    const bool reset = screen == "forgot";
    ASSERT_TRUE(run.h.tapId(reset ? "signin" : screen));
    run.h.settle();
    if (reset) {
      ASSERT_TRUE(run.h.tapId("forgot"));
      run.h.settle();
    }
    ASSERT_EQ(run.scene(), screen);
  }

  sim::SimTextField* field(const std::string& placeholder) { return run.h.driver().textField(placeholder); }
  std::string text(const std::string& placeholder) {
    sim::SimTextField* found = field(placeholder);
    return found != nullptr ? found->text() : "<no field " + placeholder + ">";
  }
  bool fieldShown(const std::string& placeholder) {
    run.step(20);  // a frame places the fields
    sim::SimTextField* found = field(placeholder);
    return found != nullptr && found->isShown();
  }
  void fill(const std::string& placeholder, const std::string& value) {
    ASSERT_TRUE(run.h.fillIn(placeholder, value)) << placeholder;
  }
  // Presses a button by id and lets what it starts run out.
  void press(const std::string& id) {
    ASSERT_TRUE(run.h.tapId(id)) << id;
    run.h.settle();
  }

  std::filesystem::path documents() { return run.h.device().directories().documents; }
  json settingsFile() {
    std::ifstream in(documents() / "settings.dat");
    return in ? json::parse(in, nullptr, false) : json();
  }
  std::optional<std::string> storedPassword(const std::string& user) { return run.h.device().credentials().load(user); }
  void makeGuardPictures() {
    for (const char* name : kGuardPictures) std::ofstream(documents() / name) << "jpeg";
  }
  int guardPicturesLeft() {
    int left = 0;
    for (const char* name : kGuardPictures) left += std::filesystem::exists(documents() / name) ? 1 : 0;
    return left;
  }
  std::string waitText() {
    const auto* overlay = run.app->qx().waitOverlay();
    return overlay != nullptr && overlay->isShown() ? overlay->text()->text() : std::string{};
  }

  AppRun run;

 private:
  template <class Screen>
  void real(const std::string& name) {
    run.app->scenes().add(name, [this] { return std::make_unique<Screen>(*run.app); });
  }
};

}  // namespace entry_testing

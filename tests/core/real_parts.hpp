#pragma once

// The app of AppRun rebuilt with its own drawer and installation handling in
// place of the recording stand-ins, and the helpers to sign in and open the
// drawer on it.

#include <string>
#include <vector>

#include "core/side_menu_drawer.hpp"
#include "tests/core/app_fixture.hpp"

namespace app_testing {

inline void useRealParts(AppRun& run) {
  run.app.reset();
  run.sideMenu = nullptr;
  run.notifications = nullptr;
  core::AppOptions options;
  options.settings = testSettings();
  options.sideMenu = core::makeSideMenu;
  options.notifications = core::makeNotificationHandler;
  options.unknownScene = run.unknownSceneCheck();
  options.backendFactory = [&run](port::Device& device, backend::BackendConfig given) {
    run.backendConfig = std::move(given);
    auto fake = std::make_unique<testing_support::ScriptedBackend>(device.loop());
    run.backend = fake.get();
    return fake;
  };
  run.app = std::make_unique<core::App>(run.h.runtime(), std::move(options));
  screens::registerScreens(*run.app);
  for (const std::string& name : kLaterScreens) run.placeholder(name);
}

// A sign-in as the screens do it: gLoginUser, completeSignIn and the home
// screen, with `user` as the backend's answer.
inline void signInAs(AppRun& run, const json& user) {
  run.app->gLoginUser(user.value("username", "someone@example.test"), "pw 1", [&run](const backend::Result& result) {
    if (!run.app->completeSignIn(result, std::nullopt).ok) return;
    run.app->gotoScene(run.app->routeHome(run.session().myData));
  });
  ASSERT_TRUE(run.fake().answer("signIn", user));
  run.h.settle();
}

// The labels of the drawer's rows, by row number.
inline std::vector<std::string> drawerRows(AppRun& run) {
  std::vector<std::string> labels;
  const auto* menu = dynamic_cast<const core::SideMenuDrawer*>(run.app->sideMenu());
  if (menu == nullptr || !menu->drawer()) return labels;
  const auto& drawer = menu->drawer();
  for (const engine::DisplayPtr& child : drawer->children()) {
    const auto* row = dynamic_cast<const engine::Button*>(child.get());
    if (row == nullptr || row->id() == "profile" || !row->label()) continue;
    labels.push_back(row->label()->text());
  }
  return labels;
}

}  // namespace app_testing

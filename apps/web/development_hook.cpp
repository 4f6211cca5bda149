#include "development_hook.hpp"

#include <string>

#include <emscripten/emscripten.h>

#include "journey_agent.hpp"
#include "platform/engine/tree_search.hpp"

namespace web_app {
namespace {

core::App* hooked = nullptr;
engine::Runtime* hookedRuntime = nullptr;
constexpr port::Millis kFade = 400;

}  // namespace

void startDevelopmentHook(core::App& app, engine::Runtime& runtime, bool productionMode) {
  if (productionMode) return;
  hooked = &app;
  hookedRuntime = &runtime;
  startJourneyAgent(app, runtime, productionMode);
}

}  // namespace web_app

extern "C" {

// The current screen's name; "" without the hook.
EMSCRIPTEN_KEEPALIVE const char* web_dev_scene() {
  static std::string name;
  name = web_app::hooked != nullptr ? web_app::hooked->scenes().currentName() : "";
  return name.c_str();
}

// The middle of the front-most shown object of that id, in device pixels,
// into out[0], out[1]; false when there is none (or no hook).
EMSCRIPTEN_KEEPALIVE int web_dev_find(const char* id, double* out) {
  if (web_app::hookedRuntime == nullptr) return 0;
  engine::Stage& stage = web_app::hookedRuntime->stage();
  const std::string wanted(id);
  const engine::DisplayPtr target = engine::findFrontMost(
      stage.shared_from_this(), [&wanted](const engine::DisplayObject& object) { return object.id() == wanted; });
  if (target == nullptr) return 0;
  const port::Point at = stage.mapping().contentToPixel(target->contentBounds().center());
  out[0] = at.x;
  out[1] = at.y;
  return 1;
}

// Signs that account in from the welcome menu as the sign-in screen would,
// keeping the login (the saved password in the credential store) for the
// next start, and goes to its home screen. False when the menu is not up
// (or no hook). The answer shows as the next screen, or as "refused" in
// the page's console.
EMSCRIPTEN_KEEPALIVE int web_dev_sign_in(const char* username, const char* password) {
  core::App* app = web_app::hooked;
  if (app == nullptr || app->scenes().currentName() != "menu") return 0;
  core::LoginToSave login{username, password};
  app->qx().waitOn("Logging In...");
  app->gLoginUser(login.username, login.password, [app, login](const backend::Result& result) {
    if (!app->completeSignIn(result, login).ok) {
      app->qx().waitOff();
      app->print("development sign-in refused: " + result.errorText());
      return;
    }
    app->session().refresheventdata = true;
    app->qx().FadeOut(web_app::kFade, app->routeHome(app->session().myData));
  });
  return 1;
}
}

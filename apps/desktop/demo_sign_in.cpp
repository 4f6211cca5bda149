/*
 * Reads a demo login from the command line and environment, then plays it once the welcome menu
 * stands clear. A timer owned by the caller's object polls for that moment, and the login's reply
 * routes home and may schedule one more screen. The app has to outlive all of this, as the
 * callbacks hold it by reference.
 */
#include "demo_sign_in.hpp"

#include <cstdlib>
#include <memory>

#include <QTimer>

#include "platform/qt/settings.hpp"

namespace desktop_app {
namespace {

constexpr int kPollMs = 100;
constexpr int kHomeLoadMs = 2500;  // the home list fetched and faded in
constexpr port::Millis kFade = 400;
constexpr port::Millis kSlide = 500;

// The overlays, opened over the home screen as their parents open them
// (from the bottom, modal) rather than as full screens.
bool isOverlay(const std::string& name) {
  return name == "setdate" || name == "locationevent" || name == "outside" || name == "addcard";
}

}  // namespace

std::optional<DemoLogin> demoLogin(const std::vector<std::string>& args, bool productionMode, std::string* error) {
  const std::optional<std::string> username = desktop::optionValue(args, "demo-login");
  if (!username) return std::nullopt;
  if (productionMode) {
    if (error) *error = "--demo-login is for development runs only";
    return std::nullopt;
  }
  const char* password = std::getenv("GUARDAPP_DEMO_PASSWORD");
  // A variable set to nothing counts as missing, so no sign-in is tried with an empty password.
  if (password == nullptr || *password == '\0') {
    if (error) *error = "--demo-login needs the account's password in GUARDAPP_DEMO_PASSWORD";
    return std::nullopt;
  }
  return DemoLogin{*username, password, desktop::optionValue(args, "demo-screen").value_or("")};
}

void startDemoSignIn(core::App& app, QObject& owner, DemoLogin login) {
  auto* watch = new QTimer(&owner);
  watch->setInterval(kPollMs);
  QObject::connect(watch, &QTimer::timeout, &owner, [&app, watch, login = std::move(login)] {
    if (app.scenes().currentName() != "menu" || app.qx().curtainAlpha() > 0) return;
    // Stopped before the request goes out: a tick 100 ms later could still find the menu up and
    // sign in a second time.
    watch->stop();
    watch->deleteLater();
    app.qx().waitOn("Logging In...");
    // The reply may come after the timer, and with it the captured login, is deleted, so it
    // carries its own copy.
    const std::string screen = login.screen;
    app.gLoginUser(login.username, login.password, [&app, screen](const backend::Result& result) {
      if (!app.completeSignIn(result, std::nullopt).ok) {
        // A refusal stays on the menu with the overlay lifted; the timer is gone, so nothing
        // retries.
        app.qx().waitOff();
        app.print("demo sign-in refused: " + result.errorText());
        return;
      }
      // As after every sign-in, the home list fetches afresh.
      app.session().refresheventdata = true;
      app.qx().FadeOut(kFade, app.routeHome(app.session().myData));
      if (screen.empty()) return;
      app.runtime().timers().after(
          kHomeLoadMs,
          [&app, screen] {
            if (isOverlay(screen)) {
              app.scenes().showOverlay(screen,
                                       {.effect = engine::SceneEffect::FromBottom, .time = kSlide, .isModal = true});
            } else {
              app.qx().FadeOut(kFade, screen);
            }
          },
          &app.lifetime());
    });
  });
  watch->start();
}

}  // namespace desktop_app

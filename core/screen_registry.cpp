/*
 * Fills the scene manager with a factory for each screen name, so registering builds no screen
 * here. The names are the keys that gotoScene and the resume routes use, and a renamed screen has
 * to change in those places too.
 */
#include "core/screen_registry.hpp"

#include <memory>

#include "core/app.hpp"
#include "screens/entry/forgot.hpp"
#include "screens/entry/menu.hpp"
#include "screens/entry/registerclient.hpp"
#include "screens/entry/registerguard.hpp"
#include "screens/entry/signin.hpp"
#include "screens/entry/splash.hpp"
#include "screens/entry/version.hpp"
#include "screens/info/about.hpp"
#include "screens/info/insurance.hpp"
#include "screens/info/policy_page.hpp"

namespace core {

namespace {

template <class Screen>
void add(App& app, const char* name) {
  // The factory keeps a reference to the app, which therefore has to outlive the scene manager's
  // use of it.
  app.scenes().add(name, [&app] { return std::make_unique<Screen>(app); });
}

}  // namespace

void registerScreens(App& app) {
  add<screens::Splash>(app, "splash");
  add<screens::Version>(app, "version");
  add<screens::Menu>(app, "menu");
  add<screens::Signin>(app, "signin");
  add<screens::Forgot>(app, "forgot");
  add<screens::RegisterClient>(app, "registerclient");
  add<screens::RegisterGuard>(app, "registerguard");
  add<screens::About>(app, "about");
  add<screens::Insurance>(app, "insurance");
  // The three policy names share one class; the constant passed along picks the policy.
  app.scenes().add("terms", [&app] { return std::make_unique<screens::PolicyPage>(app, screens::kTermsPolicy); });
  app.scenes().add("privacy", [&app] { return std::make_unique<screens::PolicyPage>(app, screens::kPrivacyPolicy); });
  app.scenes().add("cancel", [&app] { return std::make_unique<screens::PolicyPage>(app, screens::kCancelPolicy); });
}

}  // namespace core

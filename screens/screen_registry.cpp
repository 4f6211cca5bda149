#include "screens/screen_registry.hpp"

#include <memory>

#include "core/app.hpp"
#include "screens/client/addevent.hpp"
#include "screens/client/setdate.hpp"
#include "screens/client/showevents.hpp"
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
#include "screens/info/rating.hpp"
#include "screens/info/showrating.hpp"
#include "screens/info/support.hpp"

namespace screens {

namespace {

template <class Screen>
void add(core::App& app, const char* name) {
  app.scenes().add(name, [&app] { return std::make_unique<Screen>(app); });
}

}  // namespace

void registerScreens(core::App& app) {
  add<Splash>(app, "splash");
  add<Version>(app, "version");
  add<Menu>(app, "menu");
  add<Signin>(app, "signin");
  add<Forgot>(app, "forgot");
  add<RegisterClient>(app, "registerclient");
  add<RegisterGuard>(app, "registerguard");
  add<ShowEvents>(app, "showevents");
  add<AddEvent>(app, "addevent");
  add<SetDate>(app, "setdate");
  add<About>(app, "about");
  add<Insurance>(app, "insurance");
  add<ShowRating>(app, "showrating");
  add<Rating>(app, "rating");
  add<Support>(app, "support");
  app.scenes().add("terms", [&app] { return std::make_unique<PolicyPage>(app, kTermsPolicy); });
  app.scenes().add("privacy", [&app] { return std::make_unique<PolicyPage>(app, kPrivacyPolicy); });
  app.scenes().add("cancel", [&app] { return std::make_unique<PolicyPage>(app, kCancelPolicy); });
}

}  // namespace screens

/*
 * Fills the scene manager with one factory per scene name, so that screens can move to each other
 * by name without including one another's headers. No screen is built here: a factory makes its
 * screen when the manager calls it, and hands it the app. Most entries go through the add
 * template; those whose screen takes a second constructor argument are written out.
 */
#include "screens/screen_registry.hpp"

#include <memory>

#include "core/app.hpp"
#include "screens/client/addcard.hpp"
#include "screens/client/addevent.hpp"
#include "screens/client/event_agents.hpp"
#include "screens/client/eventsetup.hpp"
#include "screens/client/locationevent.hpp"
#include "screens/client/outside.hpp"
#include "screens/client/payment.hpp"
#include "screens/client/setdate.hpp"
#include "screens/client/showevents.hpp"
#include "screens/entry/forgot.hpp"
#include "screens/entry/menu.hpp"
#include "screens/entry/registerclient.hpp"
#include "screens/entry/registerguard.hpp"
#include "screens/entry/signin.hpp"
#include "screens/entry/splash.hpp"
#include "screens/entry/version.hpp"
#include "screens/guard/accepted.hpp"
#include "screens/guard/earnings.hpp"
#include "screens/guard/jobdetails.hpp"
#include "screens/guard/showjobs.hpp"
#include "screens/info/about.hpp"
#include "screens/info/insurance.hpp"
#include "screens/info/policy_page.hpp"
#include "screens/info/rating.hpp"
#include "screens/info/showrating.hpp"
#include "screens/info/support.hpp"
#include "screens/onboarding/approval.hpp"
#include "screens/onboarding/documents.hpp"
#include "screens/onboarding/guardprofile.hpp"
#include "screens/onboarding/guardquestions.hpp"
#include "screens/onboarding/location.hpp"
#include "screens/onboarding/photos.hpp"
#include "screens/onboarding/promotions.hpp"
#include "screens/onboarding/thankyou.hpp"

namespace screens {

namespace {

// Serves the screens whose constructor takes the app alone.
template <class Screen>
void add(core::App& app, const char* name) {
  // The scene manager keeps the factory, which holds the app by reference, so the app has to
  // outlive every call of it. Each call makes a new screen.
  app.scenes().add(name, [&app] { return std::make_unique<Screen>(app); });
}

}  // namespace

void registerScreens(core::App& app) {
  // These names are the targets given to FadeOut and moveTo, such as "location" and "approval" in
  // the welcome screen; a name changed here must be changed there too.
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
  add<LocationEvent>(app, "locationevent");
  add<EventSetup>(app, "eventsetup");
  add<EventAgents>(app, "agents");
  add<Outside>(app, "outside");
  add<Payment>(app, "payment");
  add<AddCard>(app, "addcard");
  add<ShowJobs>(app, "showjobs");
  add<Accepted>(app, "accepted");
  add<Earnings>(app, "earnings");
  add<JobDetails>(app, "jobdetails");
  add<About>(app, "about");
  add<Insurance>(app, "insurance");
  add<ShowRating>(app, "showrating");
  add<Rating>(app, "rating");
  add<Support>(app, "support");
  // One page class serves three scenes, told apart by the policy it is given.
  app.scenes().add("terms", [&app] { return std::make_unique<PolicyPage>(app, kTermsPolicy); });
  app.scenes().add("privacy", [&app] { return std::make_unique<PolicyPage>(app, kPrivacyPolicy); });
  app.scenes().add("cancel", [&app] { return std::make_unique<PolicyPage>(app, kCancelPolicy); });
  add<Thankyou>(app, "thankyou");
  add<Approval>(app, "approval");
  add<GuardQuestions>(app, "guardquestions");
  add<Location>(app, "location");
  // Both document scenes are the same class; only the form passed here tells them apart.
  app.scenes().add("documents", [&app] { return std::make_unique<Documents>(app, Documents::Form::SignUp); });
  app.scenes().add("documents2", [&app] { return std::make_unique<Documents>(app, Documents::Form::Update); });
  add<Photos>(app, "photos");
  add<GuardProfile>(app, "guardprofile");
  add<Promotions>(app, "promotions");
}

}  // namespace screens

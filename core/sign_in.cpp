// Signing in, the same for every way in: the automatic sign-in of the
// splash, the sign-in screen and the sign-in after a registration.

#include "core/app.hpp"
#include "core/home_route.hpp"
#include "core/record_fields.hpp"

namespace core {

void App::gLoginUser(const std::string& username, const std::string& password, backend::Handler done) {
  diagnostics_.addSecret(password);
  print("signing in " + username);
  backend_->signIn(username, password, std::move(done));
}

LoginOutcome App::gOnLoginUser(const backend::Result& result) {
  if (!result.ok()) return {false, *result.error};
  setupUser(result);
  device_.push().registerForNotifications();
  return {true, nullptr};
}

void App::setupUser(const backend::Result& result) {
  if (!result.ok()) return;
  Session& s = session();
  s.myData = result.response.is_object() ? result.response : Record::object();
  if (sideMenu_) sideMenu_->setup_list(textOf(s.myData, "UserType"));
  if (s.myname) {
    s.myname->setText(textOf(s.myData, "firstName") + " " + textOf(s.myData, "lastName"));
  }
}

void App::gRegisterInstall() {
  if (notifications_) notifications_->gRegisterInstall();
}

std::string App::routeHome(const Record& user) const { return core::routeHome(user); }

bool App::versionGate() const { return versionGateHolds(session_->app_config, softwareverion()); }

}  // namespace core

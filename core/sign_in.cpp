// Signing in, the same for every way in: the automatic sign-in of the
// splash, the sign-in screen and the sign-in after a registration.

#include "core/app.hpp"
#include "core/home_route.hpp"
#include "core/record_fields.hpp"
#include "qxlibs/login_settings.hpp"

namespace core {
namespace {

// The local document pictures of whoever used the device before; a guard's
// sign-in removes them so that nobody sees another guard's papers.
constexpr const char* kGuardPictures[] = {"guardcardimg.jpg", "driverimg.jpg", "cprimg.jpg", "lawimg.jpg",
                                          "firearmimg.jpg"};
// After the sign-out's fade, when the menu is up.
constexpr port::Millis kLogOutDelay = 450;

}  // namespace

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
  if (sideMenu_) {
    sideMenu_->setup_list(textOf(s.myData, "UserType"));
    sideMenu_->setName(textOf(s.myData, "firstName") + " " + textOf(s.myData, "lastName"));
  }
}

LoginOutcome App::completeSignIn(const backend::Result& result, const std::optional<LoginToSave>& save) {
  LoginOutcome outcome = gOnLoginUser(result);
  if (!outcome.ok) return outcome;
  gRegisterInstall();
  Session& s = session();
  if (save) saveLogin(*save);
  // A home address found in an earlier signed-in period is searched again.
  s.GuardAddress = Record::object();
  if (textOf(s.myData, "UserType") != "Client") {
    for (const char* picture : kGuardPictures) qx_->deleteFile(picture);
  } else {
    finishPendingOrder();
  }
  return outcome;
}

void App::saveLogin(const LoginToSave& login) {
  Session& s = session();
  s.login_info = {{"username", login.username}, {"password", login.password}, {"autologin", true}};
  if (!qx::saveLoginSettings(*qx_, device_.credentials(), s.loginfile, s.login_info)) {
    // A missing or locked credential store: this sign-in goes on, only the
    // next start will not sign in by itself (it never does without a
    // saved password).
    diagnostics_.note("the login could not be saved in full (credential store missing or locked): "
                      "the next start will ask for the password");
  }
}

bool App::signedIn() const { return session_ && !textOf(session_->myData, "objectId").empty(); }

void App::endSession() {
  const std::string token = backend_->sessionToken();
  backend_->setSessionToken({});
  if (token.empty()) return;
  runtime_.timers().after(
      kLogOutDelay,
      [this, token] {
        // The device forgot the session at sign-out; it is held again only
        // for the log-out itself, which forgets it before it is sent. A
        // sign-in since then has a session of its own, left alone.
        if (!backend_->sessionToken().empty()) return;
        backend_->setSessionToken(token);
        backend_->logOut([this](const backend::Result& result) {
          // A log-out that fails only leaves the backend to expire it.
          if (!result.ok()) print("log-out failed: " + result.errorText());
        });
      },
      &lifetime_);
}

void App::gRegisterInstall() {
  if (notifications_) notifications_->gRegisterInstall();
}

std::string App::routeHome(const Record& user) const { return core::routeHome(user); }

bool App::versionGate() const { return versionGateHolds(session_->app_config, softwareverion()); }

}  // namespace core

#include "core/sign_in.hpp"

#include "core/app.hpp"
#include "core/record_fields.hpp"
#include "qxlibs/login_settings.hpp"

namespace core {
namespace {

// The local document pictures of whoever used the device before; a guard's
// sign-in removes them so that nobody sees another guard's papers.
constexpr const char *kGuardPictures[] = {"guardcardimg.jpg", "driverimg.jpg",
                                          "cprimg.jpg", "lawimg.jpg",
                                          "firearmimg.jpg"};
// After the sign-out's fade, when the menu is up.
constexpr port::Millis kLogOutDelay = 450;

} // namespace

void SignIn::gLoginUser(const std::string &username,
                        const std::string &password, backend::Handler done) {
  app_.diagnostics().addSecret(password);
  app_.print("signing in " + username);
  app_.backend().signIn(username, password, std::move(done));
}

LoginOutcome SignIn::gOnLoginUser(const backend::Result &result) {
  if (!result.ok())
    return {false, *result.error};
  setupUser(result);
  app_.device().push().registerForNotifications();
  return {true, nullptr};
}

void SignIn::setupUser(const backend::Result &result) {
  if (!result.ok())
    return;
  Session &s = app_.session();
  s.myData = result.response.is_object() ? result.response : Record::object();
  if (SideMenu *menu = app_.sideMenu()) {
    menu->setup_list(textOf(s.myData, "UserType"));
    menu->setName(textOf(s.myData, "firstName") + " " +
                  textOf(s.myData, "lastName"));
  }
}

LoginOutcome SignIn::completeSignIn(const backend::Result &result,
                                    const std::optional<LoginToSave> &save) {
  LoginOutcome outcome = gOnLoginUser(result);
  if (!outcome.ok)
    return outcome;
  app_.gRegisterInstall();
  Session &s = app_.session();
  if (save)
    saveLogin(*save);
  // A home address found in an earlier signed-in period is searched again.
  s.GuardAddress = Record::object();
  if (textOf(s.myData, "UserType") != "Client") {
    for (const char *picture : kGuardPictures)
      app_.qx().deleteFile(picture);
  } else {
    app_.finishPendingOrder();
  }
  return outcome;
}

void SignIn::saveLogin(const LoginToSave &login) {
  Session &s = app_.session();
  s.login_info = {{"username", login.username},
                  {"password", login.password},
                  {"autologin", true}};
  if (!qx::saveLoginSettings(app_.qx(), app_.device().credentials(),
                             s.loginfile, s.login_info)) {
    // A missing or locked credential store: this sign-in goes on, only the
    // next start will not sign in by itself (it never does without a
    // saved password).
    app_.diagnostics().note("the login could not be saved in full (credential "
                            "store missing or locked): "
                            "the next start will ask for the password");
  }
}

bool SignIn::signedIn() const {
  return app_.hasSession() &&
         !textOf(app_.session().myData, "objectId").empty();
}

void SignIn::endSession() {
  backend::BackendService &backend = app_.backend();
  const std::string token = backend.sessionToken();
  backend.setSessionToken({});
  if (token.empty())
    return;
  app_.runtime().timers().after(
      kLogOutDelay,
      [this, &backend, token] {
        // The device forgot the session at sign-out; it is held again only
        // for the log-out itself, which forgets it before it is sent. A
        // sign-in since then has a session of its own, left alone.
        if (!backend.sessionToken().empty())
          return;
        backend.setSessionToken(token);
        backend.logOut([this](const backend::Result &result) {
          // A log-out that fails only leaves the backend to expire it.
          if (!result.ok())
            app_.print("log-out failed: " + result.errorText());
        });
      },
      &app_.lifetime());
}

} // namespace core

#pragma once

#include <optional>
#include <string>

#include "backend/backend_service.hpp"
#include "core/checked_record.hpp"

namespace core {

class App;

// How a sign-in went, as gOnLoginUser tells it: (true, null) or (false, the
// result's error).
struct LoginOutcome {
  bool ok = false;
  Record error;
};

// The login that a sign-in keeps for the next start, when it keeps one.
struct LoginToSave {
  std::string username;
  std::string password;
};

// Signing in and out, the same for every way in: the automatic sign-in of
// the splash, the sign-in screen and the sign-in after a registration. The
// app forwards its own names to it; it reaches the backend, the session and
// the side menu through the app, from start-up on.
class SignIn {
public:
  explicit SignIn(App &app) : app_(app) {}

  // Starts the backend's sign-in with the name and password (the password
  // never printed).
  void gLoginUser(const std::string &username, const std::string &password,
                  backend::Handler done);
  // On success setupUser and the push registration request, (true, null);
  // else (false, error), nothing changed.
  LoginOutcome gOnLoginUser(const backend::Result &result);
  // myData becomes the signed-in user; the drawer is built for its kind and
  // shows its name.
  void setupUser(const backend::Result &result);
  // gOnLoginUser, then on success the installation linked, the login saved
  // when one is given, and for a guard the local document pictures of
  // whoever used the device before deleted; a Client's order left half way
  // goes on.
  LoginOutcome completeSignIn(const backend::Result &result,
                              const std::optional<LoginToSave> &save);
  // login_info becomes the login with automatic sign-in, and is saved.
  void saveLogin(const LoginToSave &login);
  // A user has signed in and not signed out since.
  bool signedIn() const;
  // Forgets the session on the device at once and, after the screen has
  // moved on, ends it on the backend; its failure changes nothing.
  void endSession();

private:
  App &app_;
};

} // namespace core

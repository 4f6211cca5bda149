#pragma once

// Development runs only: signs a demo account of the local backend in as
// soon as the welcome menu shows, and may then open a screen, so that
// screenshots of the signed-in screens can be taken without typing.
//
//   --demo-login=EMAIL    the account; its password comes from the
//                         environment (GUARDAPP_DEMO_PASSWORD), never a file
//   --demo-screen=NAME    a screen to open after the home screen has loaded
//                         (an overlay, such as outside, slides up over it)
//
// Nothing is saved: the sign-in keeps no login for the next start.

#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "core/app.hpp"

namespace desktop_app {

struct DemoLogin {
  std::string username;
  std::string password;
  std::string screen;  // empty: stay on the home screen
};

// The demo sign-in the command line asks for; none without --demo-login, in
// production mode, or without a password in the environment (`error` says
// why when one was asked for).
std::optional<DemoLogin> demoLogin(const std::vector<std::string>& args, bool productionMode, std::string* error);

// Watches for the welcome menu and signs in there, once.
void startDemoSignIn(core::App& app, QObject& owner, DemoLogin login);

}  // namespace desktop_app

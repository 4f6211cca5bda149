#include "core/sign_out.hpp"

#include "core/app.hpp"
#include "qxlibs/login_settings.hpp"

namespace core {
namespace {

constexpr port::Millis kSignOutFade = 400;

}  // namespace

void signOut(App& app) {
  Session& s = app.session();
  if (SideMenu* menu = app.sideMenu()) menu->remove();
  s.list_offset = 0;
  app.scenes().removeHidden();

  if (!s.login_info.is_object()) s.login_info = Record::object();
  s.login_info["autologin"] = false;
  if (!qx::saveLoginSettings(app.qx(), app.device().credentials(), s.loginfile, s.login_info)) {
    app.print("the login settings could not be saved");
  }

  // Nobody is signed in from here on: a resume fetches no user and no
  // request goes out with the old session.
  s.myData = Record::object();
  app.endSession();

  app.qx().FadeOut(kSignOutFade, "menu");
}

}  // namespace core

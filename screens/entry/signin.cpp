#include "screens/entry/signin.hpp"

#include <utility>

#include "core/record_fields.hpp"
#include "qxlibs/login_settings.hpp"
#include "screens/common/screen_chrome.hpp"
#include "screens/entry/leave_scene.hpp"
#include "screens/entry/lower_case.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;

}  // namespace

void Signin::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  const double top = addScreenChrome(app_, view(), "S |2| I |2| G |2| N |10| I |2| N");
  addCornerButton(app_, view(), Corner::TopLeft, 1, "cancel_up@2x", "cancel_down@2x", "cancel", [this] {
    app_.device().nativeUi().dropKeyboard();
    leave("menu");
  });
  addCornerButton(app_, view(), Corner::TopRight, 1, "done_up@2x", "done_down@2x", "done", [this] { signIn(); });

  addEntryText(app_, view(), "Please enter your email and password", 11, kit.ScreenCenterX, top + 18);

  auto box = view().insert(kit.qxImageRect(1, kit.ScreenCenterX, top + 40, "sign_in_box@2x", 0.5, 0));
  view().insert(kit.qxImageRect(1, kit.ScreenCenterX, box->y(), "gold_T_00010"));
  const double line = box->height() / 4;
  email_ = newEntryField(app_, view(), kit.ScreenCenterX, box->y() + line,
                         {.placeholder = "Email Address", .keyboard = port::KeyboardType::Email});
  password_ =
      newEntryField(app_, view(), kit.ScreenCenterX, box->y() + 3 * line, {.placeholder = "Password", .secure = true});
  // The return key goes on as a person expects: from the e-mail to the
  // password, and from the password it signs in as DONE does.
  email_->control().setReturnKey("next");
  password_->control().setReturnKey("go");
  email_->control().setListener(viewLifetime().guard([this](const port::TextEditEvent& event) {
    if (event.phase == port::TextEditEvent::Phase::Submitted) {
      // The e-mail's editing ends as the password's begins: the keyboard
      // stays for it.
      toPassword_ = true;
      password_->control().setFocus(true);
    } else if (event.phase == port::TextEditEvent::Phase::Ended) {
      if (!std::exchange(toPassword_, false)) app_.device().nativeUi().dropKeyboard();
    }
  }));
  password_->control().setListener(viewLifetime().guard([this](const port::TextEditEvent& event) {
    if (event.phase == port::TextEditEvent::Phase::Submitted) {
      signIn();
    } else if (event.phase == port::TextEditEvent::Phase::Ended) {
      app_.device().nativeUi().dropKeyboard();
    }
  }));

  const double underBox = box->y() + box->height();
  errorPicture_ = view().insert(kit.qxImageRect(1, kit.ScreenCenterX, underBox + 6, "error@2x", 0.5, 0));
  errorText_ =
      addEntryText(app_, view(), kFirstError, 12, kit.ScreenCenterX, errorPicture_->y() + errorPicture_->height() / 2);
  showError(false);

  kit.buttonWidget(1, &view(), kit.ScreenCenterX, errorPicture_->y() + errorPicture_->height() + 30, "forgot_up@2x",
                   "forgot_down@2x", [this](engine::Button&) { leave("forgot"); }, {.id = "forgot"});
}

void Signin::show(const engine::SceneEvent& event) {
  // The scene reports more than one phase; acting on Did alone keeps the fade and the reading of
  // the login from running twice.
  if (event.phase != engine::Phase::Did) return;
  core::Session& s = app_.session();
  s.refresheventdata = true;
  app_.qx().FadeIn(kFade, viewLifetime().guard([this] {
    core::Session& session = app_.session();
    session.login_info = qx::readLoginSettings(app_.qx(), app_.device().credentials(), session.loginfile);
    // With no saved login the record is no object and the field is left alone. Just the username
    // is filled in; the password has to be typed.
    if (session.login_info.is_object()) email_->control().setText(core::textOf(session.login_info, "username"));
  }));
}

void Signin::destroy(const engine::SceneEvent& /*event*/) {
  // The module outlives its view; its native fields go with the view.
  email_.reset();
  password_.reset();
  errorPicture_.reset();
  errorText_.reset();
}

void Signin::signIn() {
  email_->setVisible(false);
  password_->setVisible(false);
  app_.qx().waitOn("Logging In...");
  app_.device().nativeUi().dropKeyboard();
  // Nothing is checked here: the backend says what is wrong.
  const std::string username = lowerCase(email_->control().text());
  // The password is taken exactly as typed, since its case matters; just the username is
  // lower-cased.
  const std::string password = password_->control().text();
  app_.gLoginUser(username, password, viewLifetime().guard([this, username, password](const backend::Result& result) {
    signedIn(result, username, password);
  }));
}

void Signin::signedIn(const backend::Result& result, const std::string& username, const std::string& password) {
  // Passes the login along for saving, unlike the automatic sign-in, which passes none because its
  // login came from the saved settings.
  const core::LoginOutcome outcome = app_.completeSignIn(result, core::LoginToSave{username, password});
  if (!outcome.ok) {
    // A refused password and a network failure alike: the backend's text
    // under the box, and the user corrects and tries again.
    errorText_->setText(result.errorText());
    // The text is set before it is shown, so the message of an earlier attempt does not appear
    // again.
    showError(true);
    email_->setVisible(true);
    password_->setVisible(true);
    app_.qx().waitOff();
    return;
  }
  // Removes the error of an earlier failed attempt before the screen is left.
  showError(false);
  // The wait overlay stays on; the next screen hides it.
  leave(app_.routeHome(app_.session().myData));
}

void Signin::showError(bool shown) {
  errorPicture_->setVisible(shown);
  errorText_->setVisible(shown);
}

void Signin::leave(const std::string& name) {
  // After a sign-in the fields are still hidden at this point, so a refused move has to show them
  // again or the user would have nothing to type in.
  leaveScene(app_, *this, {email_, password_}, name, [this] {
    // The move was refused (no such screen): the form is back as it was.
    email_->setVisible(true);
    password_->setVisible(true);
  });
}

}  // namespace screens

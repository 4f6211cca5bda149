/*
 * Builds the password reset page and runs its one request. The done button sends the typed address
 * in lower case, and the answer comes back as an alert. A failure leaves the user on the page with
 * the address still typed, while a success goes back to the menu once its alert is closed. The
 * field lives from create to destroy, so callbacks that touch it later go through the view
 * lifetime's guard.
 */
#include "screens/entry/forgot.hpp"

#include "core/record_fields.hpp"
#include "qxlibs/login_settings.hpp"
#include "screens/common/screen_chrome.hpp"
#include "screens/entry/leave_scene.hpp"
#include "screens/entry/lower_case.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;

}  // namespace

void Forgot::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  const double top = addScreenChrome(app_, view(),
                                    "F |2| O |2| R |2| G |2| O |2| T |10| P |2| A |2| S |2| S "
                                    "|2| W |2| O |2| R |2| D");
  addCornerButton(app_, view(), Corner::TopLeft, 1, "cancel_up@2x", "cancel_down@2x", "cancel", [this] {
    app_.device().nativeUi().dropKeyboard();
    leaveScene(app_, *this, {email_}, "menu");
  });
  addCornerButton(app_, view(), Corner::TopRight, 1, "done_up@2x", "done_down@2x", "done", [this] { requestReset(); });

  addEntryText(app_, view(), "Please enter the email address you registered with", 11, kit.ScreenCenterX, top + 18);
  // Anchored at its top edge, so y() is the top and the field's centre lies half a height lower.
  auto box = view().insert(kit.qxImageRect(9, kit.ScreenCenterX, top + 40, "forgot_box@2x", 0.5, 0));
  view().insert(kit.qxImageRect(1, kit.ScreenCenterX, box->y(), "gold_T_00010"));
  email_ = newEntryField(app_, view(), kit.ScreenCenterX, box->y() + box->height() / 2,
                         {.placeholder = "Email Address", .keyboard = port::KeyboardType::Email});
  dropKeyboardOnEnd(app_, *email_);
}

void Forgot::show(const engine::SceneEvent& event) {
  if (event.phase != engine::Phase::Did) return;
  app_.session().refresheventdata = true;
  app_.qx().FadeIn(kFade, viewLifetime().guard([this] {
    core::Session& s = app_.session();
    s.login_info = qx::readLoginSettings(app_.qx(), app_.device().credentials(), s.loginfile);
    // Filled in only once the fade is over; without a saved login object the field keeps its
    // placeholder.
    if (s.login_info.is_object()) email_->control().setText(core::textOf(s.login_info, "username"));
  }));
}

void Forgot::destroy(const engine::SceneEvent& /*event*/) {
  // The module outlives its view; its native field goes with the view.
  email_.reset();
}

void Forgot::requestReset() {
  app_.backend().requestPasswordReset(
      lowerCase(email_->control().text()),
      viewLifetime().guard([this](const backend::Result& result) { answered(result); }));
}

void Forgot::answered(const backend::Result& result) {
  if (!result.ok()) {
    // No close handler here, so OK simply returns to the form for another try.
    app_.showAlert({kTitle, kFailed, {"OK"}});
    return;
  }
  app_.showAlert({kTitle, kSent, {"OK"}}, viewLifetime().guard([this](port::AlertResult closed) {
    if (closed.dismissed()) return;  // taken away at suspend: the screen stays
    app_.device().nativeUi().dropKeyboard();
    leaveScene(app_, *this, {email_}, "menu");
  }));
}

}  // namespace screens

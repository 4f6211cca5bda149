#include "screens/entry/registration_screen.hpp"

#include <charconv>

#include "core/record_fields.hpp"
#include "screens/common/screen_chrome.hpp"
#include "screens/entry/leave_scene.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr port::Millis kPause = 1000;  // before the route starts

}  // namespace

std::optional<long long> errorValueOf(const backend::Result& result) {
  if (const auto number = result.errorNumber()) return number;
  if (!result.error || !result.error->is_string()) return std::nullopt;
  const std::string& text = result.error->get_ref<const std::string&>();
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

RegistrationScreen::RegistrationScreen(core::App& app, RegistrationKind kind) : app_(app), kind_(std::move(kind)) {}

void RegistrationScreen::create(const engine::SceneEvent& /*event*/) {
  const double top = addScreenChrome(app_, view(), "R |2| E |2| G |2| I |2| S |2| T |2| E |2| R");
  addCornerButton(app_, view(), Corner::TopLeft, 1, "cancel_up@2x", "cancel_down@2x", "cancel", [this] {
    app_.device().nativeUi().dropKeyboard();
    leave("menu");
  });
  addCornerButton(app_, view(), Corner::TopRight, 2, "submit_corner_up@2x", "submit_corner_down@2x", "submit",
                  [this] { submit(); });
  form_ = std::make_unique<RegistrationForm>(
      app_, *this, top,
      RegistrationForm::Options{.note = kind_.note,
                                .nameMarks = kind_.nameMarks,
                                .onConsent = [this] { consent(); },
                                .onSubmit = [this] { submit(); }});
}

void RegistrationScreen::show(const engine::SceneEvent& event) {
  form_->showConsent(false);
  if (event.phase == engine::Phase::Did) app_.qx().FadeIn(kFade);
}

void RegistrationScreen::destroy(const engine::SceneEvent& /*event*/) {
  // The module outlives its view; the form and its native fields go with it.
  form_.reset();
}

void RegistrationScreen::submit() {
  form_->lowerView();
  form_->hideError();
  if (const auto problem = check(form_->input())) return form_->showError(*problem);
  form_->showForm(false);
  form_->showConsent(true);
}

void RegistrationScreen::consent() {
  form_->showConsent(false);
  app_.qx().waitOn(kWaitText);
  app_.runtime().timers().after(
      kPause, [this] { createAccount(form_->input()); }, &viewLifetime());
}

void RegistrationScreen::creationFailed() {
  app_.qx().waitOff();
  form_->showForm(true);
}

void RegistrationScreen::accountCreated(const std::string& username, const std::string& password) {
  form_->hideError();
  // Both kinds save the new login, so that the next start signs the new
  // user in without typing it again.
  app_.saveLogin({username, password});
  signIn(username, password);
}

void RegistrationScreen::signIn(const std::string& username, const std::string& password) {
  app_.gLoginUser(username, password, viewLifetime().guard([this, username, password](const backend::Result& result) {
    signedIn(result, username, password);
  }));
}

void RegistrationScreen::signedIn(const backend::Result& result, const std::string& username,
                                  const std::string& password) {
  const core::LoginOutcome outcome = app_.completeSignIn(result, std::nullopt);
  if (!outcome.ok) {
    // The account exists; the user must not be left under the overlay.
    app_.qx().waitOff();
    if (result.lostInTransit()) {
      // No answer from the server: RETRY signs in again.
      offerSignInRetry(username, password);
      return;
    }
    // The server refused: say why, and let the user sign in by hand.
    app_.showAlert({"Error", result.errorText(), {"OK"}},
                   viewLifetime().guard([this](port::AlertResult) { leave("signin"); }));
    return;
  }
  const std::string email = core::textOf(app_.session().myData, "email");
  welcome(email.empty() ? username : email);
}

void RegistrationScreen::offerSignInRetry(const std::string& username, const std::string& password) {
  retryOnResume_ = {};
  app_.connectionErrorOrBack(viewLifetime().guard([this, username, password] {
                               app_.qx().waitOn(kWaitText);
                               signIn(username, password);
                             }),
                             // CANCEL: the account exists, so the way on is
                             // signing in by hand later.
                             viewLifetime().guard([this] { leave("signin"); }),
                             // A suspend took the alert away: the resume offers it again.
                             viewLifetime().guard([this, username, password] {
                               retryOnResume_ = [this, username, password] { offerSignInRetry(username, password); };
                             }));
}

void RegistrationScreen::onResumeSettled() {
  if (!retryOnResume_) return;
  auto retry = std::move(retryOnResume_);
  retryOnResume_ = {};
  retry();
}

void RegistrationScreen::welcome(const std::string& email) {
  app_.backend().callFunction(kind_.welcome, {{"email", email}},
                              viewLifetime().guard([this](const backend::Result& result) {
                                // The welcome e-mail is a courtesy: its failure
                                // does not keep the new user from going on.
                                if (!result.ok()) app_.print("welcome e-mail failed: " + result.errorText());
                                finish();
                              }));
}

void RegistrationScreen::leave(const std::string& name) {
  leaveScene(app_, *this, form_->fields(), name, [this] {
    // The move was refused (no such screen): the form is back.
    if (form_) form_->showForm(true);
  });
}

}  // namespace screens

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/result.hpp"
#include "core/app.hpp"
#include "core/resume_aware.hpp"
#include "platform/engine/scene.hpp"
#include "screens/entry/registration_checks.hpp"
#include "screens/entry/registration_form.hpp"

namespace screens {

// What tells the two registration screens apart, besides their route.
struct RegistrationKind {
  std::string note;        // under the boxes
  bool nameMarks = false;  // the names are checked, so they have marks
  std::string welcome;     // the cloud function that sends the welcome e-mail
  std::string next;        // where the new user goes
};

// The flow the two registration screens share: SUBMIT checks the form and
// opens the consent box; OK there starts the screen's route to create the
// account; once it is created the login is saved, the new user signed in,
// welcomed by e-mail and sent on.
class RegistrationScreen : public engine::Scene, public core::ResumeAware {
 public:
  static constexpr const char* kWaitText = "Creating Account...";

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void onResumed() override {}
  void onResumeSettled() override;

  // SUBMIT.
  void submit();
  // OK in the consent box.
  void consent();

 protected:
  RegistrationScreen(core::App& app, RegistrationKind kind);

  // The first problem of the input, or none.
  virtual std::optional<FormProblem> check(const FormInput& input) const = 0;
  // The backend call that creates the account; it ends in accountCreated or
  // creationFailed.
  virtual void createAccount(const FormInput& input) = 0;
  // After the welcome e-mail: leave for the next screen.
  virtual void finish() = 0;

  // Creation refused: the form is back with everything typed kept.
  void creationFailed();
  void showError(const FormProblem& problem) { form_->showError(problem); }
  // The account exists: save the login, then sign the new user in.
  void accountCreated(const std::string& username, const std::string& password);
  void leave(const std::string& name);

  core::App& app_;
  RegistrationKind kind_;

 private:
  void signIn(const std::string& username, const std::string& password);
  void signedIn(const backend::Result& result, const std::string& username, const std::string& password);
  void welcome(const std::string& email);
  // The connection-error alert whose RETRY signs the new account in again.
  void offerSignInRetry(const std::string& username, const std::string& password);

  std::unique_ptr<RegistrationForm> form_;
  // The sign-in RETRY that a suspend took away; the resume offers it again.
  std::function<void()> retryOnResume_;
};

// A cloud function's error value read as a number: a number, or a text of
// digits ("202").
std::optional<long long> errorValueOf(const backend::Result& result);

}  // namespace screens

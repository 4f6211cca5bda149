#pragma once

#include "screens/entry/registration_screen.hpp"

namespace screens {

// Creates a guard account with a plain sign-up and the guard's starting
// fields, then signs the new guard in and starts its onboarding.
class RegisterGuard final : public RegistrationScreen {
 public:
  static constexpr const char* kNote =
      "We use your email to send you job notifications. Your mobile number is "
      "used for co-ordinating on the day "
      "of the job.";

  explicit RegisterGuard(core::App& app);

  void show(const engine::SceneEvent& event) override;

 protected:
  std::optional<FormProblem> check(const FormInput& input) const override { return checkGuardForm(input); }
  void createAccount(const FormInput& input) override;
  void finish() override;

 private:
  void created(const backend::Result& result, const std::string& username, const std::string& password);
};

}  // namespace screens

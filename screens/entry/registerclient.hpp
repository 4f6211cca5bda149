#pragma once

#include "screens/entry/registration_screen.hpp"

namespace screens {

// Creates a client account through the cloud function "newclient", then
// signs the new client in and opens its events list.
class RegisterClient final : public RegistrationScreen {
 public:
  static constexpr const char* kNote =
      "We use your email to send you event confirmations. Your mobile number "
      "is used for co-ordinating on the "
      "day of the job if needed.";
  // The error value of "newclient" that still means the account exists.
  static constexpr long long kCreatedAnyway = 5555;

  explicit RegisterClient(core::App& app);

 protected:
  std::optional<FormProblem> check(const FormInput& input) const override { return checkClientForm(input); }
  void createAccount(const FormInput& input) override;
  void finish() override;

 private:
  void created(const backend::Result& result, const std::string& username, const std::string& password);
};

}  // namespace screens

/*
 * Checks the registration input field by field and returns at the first failure, so the user gets
 * one problem at a time; nullopt lets the form go on.
 */
#include "screens/entry/registration_checks.hpp"

#include "screens/entry/email_pattern.hpp"

namespace screens {
namespace {

// The checks both kinds share, after the e-mail.
std::optional<FormProblem> checkSecrets(const FormInput& input) {
  if (input.password.size() < 8) return FormProblem{Mark::Password, kPasswordTooShort};
  // Spaces and signs count towards the ten: "+1 555 010" just passes.
  if (input.mobile.size() < 10) return FormProblem{Mark::Mobile, kMobileTooShort};
  return std::nullopt;
}

}  // namespace

std::optional<FormProblem> checkClientForm(const FormInput& input) {
  if (input.firstName.empty()) return FormProblem{Mark::FirstName, kFirstNameMissing};
  if (input.lastName.empty()) return FormProblem{Mark::LastName, kLastNameMissing};
  // "a@b" fails with 3 bytes and "a@bc" passes.
  if (input.email.size() < 4) return FormProblem{Mark::Email, kEmailNotValid};
  return checkSecrets(input);
}

std::optional<FormProblem> checkGuardForm(const FormInput& input) {
  if (!containsEmailAddress(input.email)) return FormProblem{Mark::Email, kEmailNotValid};
  return checkSecrets(input);
}

}  // namespace screens

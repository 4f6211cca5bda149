#include "screens/entry/registration_checks.hpp"

#include "core/clean_text.hpp"
#include "screens/entry/email_pattern.hpp"

namespace screens {
namespace {

// A name of nothing but spaces is as missing as an empty one.
bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// Both kinds need a first and a last name: a guard's name is what its
// Clients and the approver see.
std::optional<FormProblem> checkNames(const FormInput& input) {
  if (blank(input.firstName)) return FormProblem{Mark::FirstName, kFirstNameMissing};
  if (blank(input.lastName)) return FormProblem{Mark::LastName, kLastNameMissing};
  return std::nullopt;
}

// The checks both kinds share, after the e-mail.
std::optional<FormProblem> checkSecrets(const FormInput& input) {
  if (input.password.size() < 8) return FormProblem{Mark::Password, kPasswordTooShort};
  // Spaces and signs count towards the ten: "+1 555 010" just passes.
  if (input.mobile.size() < 10) return FormProblem{Mark::Mobile, kMobileTooShort};
  return std::nullopt;
}

// A NUL or another control character (pasted, say) that the backend
// would refuse to store, in a field that stays one line.
std::optional<FormProblem> checkControls(const FormInput& input) {
  if (core::hasControlCharacters(input.firstName)) return FormProblem{Mark::FirstName, kControlsInText};
  if (core::hasControlCharacters(input.lastName)) return FormProblem{Mark::LastName, kControlsInText};
  if (core::hasControlCharacters(input.email)) return FormProblem{Mark::Email, kEmailNotValid};
  if (core::hasControlCharacters(input.mobile)) return FormProblem{Mark::Mobile, kControlsInText};
  return std::nullopt;
}

}  // namespace

std::optional<FormProblem> checkClientForm(const FormInput& input) {
  if (const auto problem = checkNames(input)) return problem;
  if (input.email.size() < 4) return FormProblem{Mark::Email, kEmailNotValid};
  if (const auto problem = checkControls(input)) return problem;
  return checkSecrets(input);
}

std::optional<FormProblem> checkGuardForm(const FormInput& input) {
  if (const auto problem = checkNames(input)) return problem;
  if (!containsEmailAddress(input.email)) return FormProblem{Mark::Email, kEmailNotValid};
  if (const auto problem = checkControls(input)) return problem;
  return checkSecrets(input);
}

}  // namespace screens

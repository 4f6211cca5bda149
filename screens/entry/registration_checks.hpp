#pragma once

#include <optional>
#include <string>

namespace screens {

// The registration form's input and the first problem its checks find.
// Lengths are counted in bytes.

enum class Mark { FirstName, LastName, Email, Password, Mobile };

struct FormInput {
  std::string firstName;
  std::string lastName;
  std::string email;
  std::string password;
  std::string mobile;
};

struct FormProblem {
  Mark mark;
  const char* message;
};

inline constexpr const char* kFirstNameMissing = "Please enter a first name";
inline constexpr const char* kLastNameMissing = "Please enter a last name";
inline constexpr const char* kEmailNotValid = "Please enter a valid Email Address";
inline constexpr const char* kPasswordTooShort = "Password needs to be at least 8 characters in length";
inline constexpr const char* kMobileTooShort = "Enter a mobile number including area code";
inline constexpr const char* kControlsInText = "Please use letters, digits and punctuation only";
// What the backend's refusals of an address mean to the user.
inline constexpr const char* kEmailTaken = "Email registered. Please Sign in or use alternative email";
inline constexpr const char* kEmailRefused = "Missing or Invalid Email address";

// Both kinds: a first and a last name that are not blank.
// A client: an e-mail of 4 bytes or more (the backend refuses a
// malformed one), a password of 8 or more, a mobile number of 10 or more.
// For both kinds, names, e-mail and mobile hold no control characters.
std::optional<FormProblem> checkClientForm(const FormInput& input);
// A guard: the e-mail must hold an address.
std::optional<FormProblem> checkGuardForm(const FormInput& input);

}  // namespace screens

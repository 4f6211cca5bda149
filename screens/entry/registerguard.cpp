/*
 * Supplies the guard's part of the registration flow. It signs up a record with the guard's
 * starting values, then either hands the login to the shared accountCreated or brings the form
 * back with the reason. Refusals of the address show at the e-mail field, other failures in an
 * alert.
 */
#include "screens/entry/registerguard.hpp"

#include "screens/entry/lower_case.hpp"

namespace screens {

RegisterGuard::RegisterGuard(core::App& app)
    : RegistrationScreen(app, {.note = kNote, .nameMarks = true, .welcome = "guardwelcome", .next = "thankyou"}) {}

void RegisterGuard::show(const engine::SceneEvent& event) {
  RegistrationScreen::show(event);
  if (event.phase == engine::Phase::Did) app_.session().profile_edit = false;
}

void RegisterGuard::createAccount(const FormInput& input) {
  // One lower-cased string serves as e-mail, username and the later sign-in name, so the three
  // cannot differ by case.
  const std::string username = lowerCase(input.email);
  const nlohmann::json fields = {
      {"email", username},          {"username", username},       {"firstName", input.firstName},
      {"lastName", input.lastName}, {"password", input.password}, {"UserType", "Guard"},
      {"Approved", false},          {"answeredQuestions", false}, {"uploadedPics", false},
      {"guardRating", 0},           {"mobile", input.mobile},     {"totalstars", 0},
      {"totalratings", 0}};
  app_.backend().signUp(
      fields, viewLifetime().guard([this, username, password = input.password](const backend::Result& result) {
        created(result, username, password);
      }));
}

void RegisterGuard::created(const backend::Result& result, const std::string& username, const std::string& password) {
  if (result.ok()) return accountCreated(username, password);
  // Comes before any message, because the form is still hidden and the wait overlay still on from
  // the consent step.
  creationFailed();
  if (result.is(backend::ServiceCode::UsernameTaken)) return showError({Mark::Email, kEmailTaken});
  if (result.is(backend::ServiceCode::UsernameMissing) || result.is(backend::ServiceCode::InvalidEmailAddress)) {
    return showError({Mark::Email, kEmailRefused});
  }
  // Without a code (no answer from the server) the text alone.
  const std::string code = result.code ? std::to_string(*result.code) + ".." : std::string{};
  // A code of 100, say, gives "100.." followed by the error text.
  app_.showAlert({"Error", code + result.errorText(), {"OK"}});
}

void RegisterGuard::finish() {
  // The wait overlay stays on until the next screen hides it.
  leave(kind_.next);
}

}  // namespace screens

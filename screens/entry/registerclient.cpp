/*
 * Supplies the client's part of registration: it sends the form to the backend's "newclient"
 * function and sorts the answer into success, a mark on the e-mail field or a general alert. The
 * form and the sign-in that follow from it belong to RegistrationScreen.
 */
#include "screens/entry/registerclient.hpp"

#include "screens/entry/lower_case.hpp"

namespace screens {

RegisterClient::RegisterClient(core::App& app)
    : RegistrationScreen(app, {.note = kNote, .nameMarks = true, .welcome = "clientwelcome", .next = "showevents"}) {}

void RegisterClient::createAccount(const FormInput& input) {
  const std::string username = lowerCase(input.email);
  const nlohmann::json params = {{"mobile", input.mobile},       {"username", username},
                                 {"firstName", input.firstName}, {"lastName", input.lastName},
                                 {"password", input.password},   {"stripecustomer", "none"},
                                 {"stripecard", "none"}};
  app_.backend().callFunction(
      "newclient", params,
      viewLifetime().guard([this, username, password = input.password](const backend::Result& result) {
        created(result, username, password);
      }));
}

void RegisterClient::created(const backend::Result& result, const std::string& username, const std::string& password) {
  if (result.ok()) return accountCreated(username, password);
  const std::optional<long long> value = errorValueOf(result);
  // This value means the account can be signed in to: it goes on as a
  // success, the wait overlay kept up so that nothing is sent twice.
  if (value == kCreatedAnyway) return accountCreated(username, password);
  // Comes after both ways to success, so only a real failure reaches it, and before the message is
  // shown.
  creationFailed();
  // An answer without an error value equals none of these numbers and ends in the general alert.
  if (value == 202) return showError({Mark::Email, kEmailTaken});
  if (value == 200 || value == 125) return showError({Mark::Email, kEmailRefused});
  app_.showAlert({"Error", result.errorText(), {"OK"}});
}

void RegisterClient::finish() {
  // Takes down the wait overlay that created leaves up on success.
  app_.qx().waitOff();
  app_.session().refresheventdata = true;
  leave(kind_.next);
}

}  // namespace screens

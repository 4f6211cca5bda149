/*
 * Tells an account whose record marks its e-mail as unconfirmed that a link is waiting, and asks
 * the service for a new one on request. noticeUnconfirmedEmailOnce decides from the session's
 * record and raises the alert; its second button leads to sendLinkAgain, which reports the outcome
 * in a further alert. Both work on session().myData.
 */
#include "screens/common/email_confirmation_notice.hpp"

#include <string>

#include "core/record_fields.hpp"
#include "screens/common/service_refusal.hpp"

namespace screens {
namespace {

constexpr const char* kTitle = "Confirm Your E-mail";

// The account's address: its e-mail, which is also its sign-in name.
std::string addressOf(const core::Record& user) {
  const std::string email = core::textOf(user, "email");
  return email.empty() ? core::textOf(user, "username") : email;
}

void sendLinkAgain(core::App& app) {
  app.qx().waitOn("Sending Data ...");
  app.backend().callFunction(
      "resendverification", nlohmann::json::object(), app.lifetime().guard([&app](const backend::Result& result) {
        if (!result.ok() && result.lostInTransit()) {
          // The waiting sign stays up while the user is asked: trying again enters sendLinkAgain
          // anew, and the other callback takes the sign down.
          app.connectionErrorOrBack([&app] { sendLinkAgain(app); }, [&app] { app.qx().waitOff(); });
          return;
        }
        app.qx().waitOff();
        if (!result.ok()) {
          app.showAlert({kTitle, serviceRefusal(result).value_or("Please try again later."), {"OK"}});
          return;
        }
        const auto answer = result.response.find("result");
        if (answer != result.response.end() && answer->is_string() && answer->get<std::string>() == "confirmed") {
          // Kept in the session's record too, so that noticeUnconfirmedEmailOnce returns at its
          // first check from now on.
          app.session().myData["emailVerified"] = true;
          app.showAlert({kTitle, "Your e-mail address is confirmed.", {"OK"}});
          return;
        }
        app.showAlert({kTitle, "A new link is on its way to " + addressOf(app.session().myData) + ".",
                       {"OK"}});
      }));
}

}  // namespace

void noticeUnconfirmedEmailOnce(core::App& app) {
  core::Session& s = app.session();
  const auto verified = s.myData.find("emailVerified");
  // Only a stored false goes on; a missing field, a value of another type or true ends here.
  if (verified == s.myData.end() || !verified->is_boolean() || verified->get<bool>()) return;
  const std::string id = core::textOf(s.myData, "objectId");
  if (id.empty() || s.emailNoticeShownFor == id) return;
  // Stored before the alert is raised, so that a list drawn again for the same account does not
  // raise a second one.
  s.emailNoticeShownFor = id;
  app.showAlert({kTitle,
                 "We sent a link to " + addressOf(s.myData) +
                     ". Please open it to confirm your address: until then we send you no other mail, "
                     "no confirmations and no receipts.",
                 {"OK", "SEND AGAIN"}},
                app.lifetime().guard([&app](port::AlertResult result) {
                  // Buttons count from 1, so 2 is SEND AGAIN.
                  if (result.buttonIndex == 2) sendLinkAgain(app);
                }));
}

}  // namespace screens

// The native alerts shown through network_alert, which a suspend takes away.

#include "core/app.hpp"

namespace core {

// Raises native alerts and hands each answer to one of the caller's callbacks. The connection
// alerts go through showAlert, which stores its alert in the session, so start() must have made
// the session first. The answer comes later, hence the lifetime guard, and an empty `done` is
// allowed.
void App::showAlert(port::AlertSpec spec, std::function<void(port::AlertResult)> done) {
  session().network_alert = device_.nativeUi().showAlert(
      spec, lifetime_.guard([done = std::move(done)](port::AlertResult result) {
        if (done) done(result);
      }));
}

void App::connectionError(std::function<void()> retry, std::function<void()> dismissed) {
  showAlert({"Connection Error", "Network error, please check you Internet connection and Retry", {"RETRY"}},
            [retry = std::move(retry), dismissed = std::move(dismissed)](port::AlertResult result) {
              if (!result.dismissed()) {
                if (retry) retry();
              } else if (dismissed) {
                dismissed();
              }
            });
}

void App::connectionErrorOrBack(std::function<void()> retry, std::function<void()> back) {
  // The copy needs its own statement: beside std::move(back) in one argument list it could be
  // taken after the move and come out empty.
  auto dismissed = back;
  connectionErrorOrBack(std::move(retry), std::move(back), std::move(dismissed));
}

void App::connectionErrorOrBack(std::function<void()> retry, std::function<void()> back,
                                std::function<void()> dismissed) {
  showAlert({"Connection Error", "Network error, please check you Internet connection and Retry", {"RETRY", "CANCEL"}},
            [retry = std::move(retry), back = std::move(back),
             dismissed = std::move(dismissed)](port::AlertResult result) {
              // Buttons count from 1, so 1 is RETRY; with a dismissal ruled out, CANCEL is what
              // remains.
              const auto& then = result.buttonIndex == 1 ? retry : result.dismissed() ? dismissed : back;
              if (then) then();
            });
}

}  // namespace core

/*
 * Cancels an event in two backend calls made strictly in sequence: the status is saved first, and
 * only its success leads to the notification. `step_` remembers the call under way, which is how
 * `retry` knows where to resume. The event id, e-mail and listener from `start` are kept for both
 * calls and for repeats.
 */
#include "core/event_cancellation.hpp"

#include "backend/encoding.hpp"

namespace core {

void EventCancellation::start(std::string eventId, std::string email, Listener listener) {
  eventId_ = std::move(eventId);
  email_ = std::move(email);
  listener_ = std::move(listener);
  saveStatus();
}

// After a failed notification the status is already saved, so only `notify` runs again; after a
// failed save, success carries on into `notify` as in the first run.
void EventCancellation::retry() {
  if (step_ == Step::SaveStatus) {
    saveStatus();
  } else {
    notify();
  }
}

void EventCancellation::saveStatus() {
  step_ = Step::SaveStatus;
  backend_.saveObject("ClientEvent", eventId_, {{"status", "Cancelled"}},
                      lifetime_.guard([this](const backend::Result& result) {
                        if (!result.ok()) {
                          if (listener_.failed) listener_.failed(Step::SaveStatus, result);
                          return;
                        }
                        notify();
                      }));
}

void EventCancellation::notify() {
  // Set before the call, so that a failure leaves `retry` pointing here.
  step_ = Step::Notify;
  backend_.callFunction("clientcancel",
                        {{"eventID", backend::pointer("ClientEvent", eventId_)}, {"email", email_}},
                        lifetime_.guard([this](const backend::Result& result) {
                          if (!result.ok()) {
                            if (listener_.failed) listener_.failed(Step::Notify, result);
                            return;
                          }
                          if (listener_.done) listener_.done();
                        }));
}

}  // namespace core

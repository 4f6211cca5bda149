#pragma once

#include <functional>
#include <string>

#include "backend/backend_service.hpp"
#include "platform/engine/lifetime.hpp"

namespace core {

// A Client's cancellation of its pending event, in two calls: the record's
// status becomes "Cancelled", then "clientcancel" tells the event's guards
// and mails the Client. The listener is told when both are made or which
// failed; RETRY repeats that one call.
class EventCancellation {
 public:
  enum class Step { SaveStatus, Notify };
  struct Listener {
    std::function<void()> done;
    std::function<void(Step step, const backend::Result& result)> failed;
  };

  explicit EventCancellation(backend::BackendService& backend) : backend_(backend) {}

  void start(std::string eventId, std::string email, Listener listener);
  // The call that failed, again.
  void retry();

 private:
  void saveStatus();
  void notify();

  backend::BackendService& backend_;
  std::string eventId_;
  std::string email_;
  Step step_ = Step::SaveStatus;
  Listener listener_;
  engine::Lifetime lifetime_;
};

}  // namespace core

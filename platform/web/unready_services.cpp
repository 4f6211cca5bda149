/*
 * Answers a registration at once with a failure event, or does nothing when no callback was given.
 */
#include "platform/web/unready_services.hpp"

namespace web {
namespace {

constexpr const char* kNotYet = "not on this device yet";

}  // namespace

void UnreadyPush::registerForNotifications() {
  port::PushEvent event;
  event.type = port::PushEvent::Type::RegistrationFailed;
  event.error = std::string("push: ") + kNotYet;
  if (deliver_) deliver_(event);
}

}  // namespace web

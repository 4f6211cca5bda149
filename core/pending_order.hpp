#pragma once

#include <optional>
#include <string>

#include "core/checked_record.hpp"
#include "core/session.hpp"
#include "platform/port/calendar.hpp"

namespace core {

// Where an order stands in its three calls: "createEvent" makes the event,
// "getClosestGuards" offers it to the guards, "ordercreated" mails the
// Client its confirmation.
enum class OrderStep { CreateEvent, ClosestGuards, OrderCreated };

// One order attempt, all its calls' parameters made once when the Client
// places it, so that a RETRY, and the next start of the app after one was
// stopped half way, sends the very same ones. The backend makes each call
// at most once per event: sent again, a call finds what it did before.
struct PendingOrder {
  std::string key;          // the attempt's key ("orderKey" of createEvent)
  std::string clientId;     // the Client who placed it
  OrderStep step = OrderStep::CreateEvent;
  std::string eventId;      // the event createEvent made; empty before
  Record createEvent;       // createEvent's record
  Record closestGuards;     // getClosestGuards' parameters but the event's pointer
  Record orderCreated;      // ordercreated's parameters but the event's id

  // The parameters of the call of `step`, the event's own filled in.
  Record paramsOf(OrderStep of) const;
};

// The order the Client has put together in setup_Event, as a new attempt
// with `key`, the event's start read on the place's clock at `now`.
PendingOrder newOrder(const Session& session, const port::Calendar& calendar, double now, std::string key);

}  // namespace core

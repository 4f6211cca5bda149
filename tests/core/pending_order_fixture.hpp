#pragma once

// An order under way, as the Client's app builds it at place-order.

#include "core/pending_order.hpp"

namespace testing_support {

inline constexpr const char* kOrderKey = "AbCdEfGhIjKlMnOpQrStUvWx";

inline core::PendingOrder anOrder() {
  core::PendingOrder order;
  order.key = kOrderKey;
  order.clientId = "c1";
  order.createEvent = {{"client", {{"__type", "Pointer"}, {"className", "_User"}, {"objectId", "c1"}}},
                       {"numGuards", 2},
                       {"orderKey", kOrderKey}};
  order.closestGuards = {{"eventJobType", 1}, {"eventLang", {"English"}}};
  order.orderCreated = {{"email", "ann@example.test"}, {"totalcost", 280}};
  return order;
}

}  // namespace testing_support

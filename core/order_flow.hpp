#pragma once

#include <functional>
#include <optional>

#include "backend/backend_service.hpp"
#include "core/pending_order.hpp"
#include "platform/engine/lifetime.hpp"

namespace core {

// Runs an order's three calls in turn, from the step it stands at, and
// keeps the order as it goes (saved when it starts and after each step,
// dropped once it is over), so that an app stopped half way can go on from
// there. The flow decides nothing about what the Client sees: its listener
// is told that the order is done or which step failed, and RETRY repeats
// that one step with the same parameters.
//
//   OrderFlow flow(backend, [&](const PendingOrder* order) { keepPendingOrder(files, order); });
//   flow.run(newOrder(session, calendar, now, newOrderKey()), {.done = ..., .failed = ...});
class OrderFlow {
 public:
  struct Listener {
    std::function<void()> done;
    // The call of `step` failed with `result`: a success whose answer has
    // no event counts as lost. The order stays, to be retried or dropped.
    std::function<void(OrderStep step, const backend::Result& result)> failed;
  };
  // `keep` gets the order after every change, null once it is over.
  using Keep = std::function<void(const PendingOrder* order)>;

  OrderFlow(backend::BackendService& backend, Keep keep) : backend_(backend), keep_(std::move(keep)) {}

  // Starts the order's chain at its step; false, and nothing sent, while
  // the calls of an order are under way.
  bool run(PendingOrder order, Listener listener);
  // The step that failed, again.
  void retry();
  // Gives up the order (the service refused it): nothing of it is kept.
  void drop();
  // Forgets the listener: late answers still move the order on and keep it,
  // but tell nobody.
  void detach() { listener_ = {}; }

  bool busy() const { return busy_; }
  const std::optional<PendingOrder>& order() const { return order_; }

 private:
  void send();
  void answered(const backend::Result& result);

  backend::BackendService& backend_;
  Keep keep_;
  Listener listener_;
  std::optional<PendingOrder> order_;
  bool busy_ = false;
  engine::Lifetime lifetime_;
};

}  // namespace core

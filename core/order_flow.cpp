/*
 * A small state machine over one order: send() issues the call of the current step, and answered()
 * moves the step on, saves the order and sends again until the last call succeeds. A failure
 * leaves the step unchanged, so retry() repeats it. busy_ is true from a send to its answer and
 * turns run(), retry() and drop() away meanwhile, which keeps the order from being replaced under
 * a call.
 */
#include "core/order_flow.hpp"

#include "core/record_fields.hpp"

namespace core {
namespace {

const char* functionOf(OrderStep step) {
  switch (step) {
    case OrderStep::CreateEvent:
      return "createEvent";
    case OrderStep::ClosestGuards:
      return "getClosestGuards";
    case OrderStep::OrderCreated:
      return "ordercreated";
  }
  return "";
}

}  // namespace

bool OrderFlow::run(PendingOrder order, Listener listener) {
  if (busy_) return false;
  order_ = std::move(order);
  listener_ = std::move(listener);
  // Saved before the first call goes out, so that an app stopped while waiting still finds the
  // order.
  if (keep_) keep_(&*order_);
  send();
  return true;
}

void OrderFlow::retry() {
  if (busy_ || !order_) return;
  send();
}

void OrderFlow::drop() {
  if (busy_) return;
  order_.reset();
  if (keep_) keep_(nullptr);
}

void OrderFlow::send() {
  busy_ = true;
  const OrderStep step = order_->step;
  backend_.callFunction(functionOf(step), order_->paramsOf(step),
                        lifetime_.guard([this](const backend::Result& result) { answered(result); }));
}

void OrderFlow::answered(const backend::Result& result) {
  // Cleared before the listener is told, so that its callback can call retry() or drop() straight
  // away.
  busy_ = false;
  if (!order_) return;
  PendingOrder& order = *order_;
  const OrderStep step = order.step;
  std::string made;
  if (step == OrderStep::CreateEvent && result.ok()) {
    const auto answer = result.response.find("result");
    if (answer != result.response.end()) made = textOf(*answer, "objectId");
  }
  if (!result.ok() || (step == OrderStep::CreateEvent && made.empty())) {
    if (listener_.failed) listener_.failed(step, result);
    return;
  }
  switch (step) {
    case OrderStep::CreateEvent:
      order.eventId = made;
      order.step = OrderStep::ClosestGuards;
      break;
    case OrderStep::ClosestGuards:
      order.step = OrderStep::OrderCreated;
      break;
    case OrderStep::OrderCreated: {
      order_.reset();
      if (keep_) keep_(nullptr);
      // Told last: the listener may start the next order at once.
      const auto done = listener_.done;
      // A copy is called, since a run() from inside it replaces listener_ and with it the function
      // being executed.
      if (done) done();
      return;
    }
  }
  if (keep_) keep_(&order);
  send();
}

}  // namespace core

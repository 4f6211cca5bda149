// The order an earlier run left half way, finished on the next start or
// resume of its Client.

#include "core/app.hpp"
#include "core/pending_order_file.hpp"
#include "core/record_fields.hpp"

namespace core {

void App::finishPendingOrder() {
  if (orders_->busy()) return;
  std::optional<PendingOrder> order = orders_->order() ? orders_->order() : loadPendingOrder(*qx_);
  if (!order) return;
  // Another user's order stays for that user (the backend finishes it in
  // any case).
  if (order->clientId.empty() || order->clientId != textOf(session().myData, "objectId")) return;
  print("an unfinished order goes on");
  orders_->run(std::move(*order),
               {.done =
                    [this] {
                      Session& s = session();
                      s.refresheventdata = true;
                      // A Client still on the form of a new event sees its
                      // order placed rather than placing it again.
                      if (scenes().currentName() == "eventsetup" && s.updateMode == 0) gotoScene("showevents");
                    },
                .failed =
                    [this](OrderStep /*step*/, const backend::Result& result) {
                      // Lost on the way: kept for the next start. Refused: the
                      // service has closed the order (cancelled, past, or
                      // never to be made); a dead session is the sign-in's
                      // to handle, and the order waits for it.
                      if (result.refusedByService() && !result.sessionInvalid()) {
                        print("the unfinished order is closed: " + result.errorText());
                        orders_->drop();
                      }
                    }});
}

}  // namespace core

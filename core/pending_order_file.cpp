/*
 * Saves the order under way as one document and reads it back, accepting only a record from which
 * the flow can go on. toRecord() and pendingOrderOf() have to agree on the field names. The reader
 * refuses the whole record at the first mismatch instead of filling gaps, and its caller then gets
 * no order, just as when there is no file.
 */
#include "core/pending_order_file.hpp"

#include "core/record_fields.hpp"
#include "qxlibs/qx.hpp"

namespace core {
namespace {

// The lengths allowed are wider than the 24 characters newOrderKey() makes, but a character
// outside its alphabet spoils the key.
bool isKey(const std::string& key) {
  return key.size() >= 16 && key.size() <= 64 &&
         key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
             std::string::npos;
}

}  // namespace

Record toRecord(const PendingOrder& order) {
  // The step is stored as its number, 0 to 2, so reordering OrderStep would change the meaning of
  // files already saved.
  return {{"key", order.key},
          {"clientId", order.clientId},
          {"step", static_cast<int>(order.step)},
          {"eventId", order.eventId},
          {"createEvent", order.createEvent},
          {"closestGuards", order.closestGuards},
          {"orderCreated", order.orderCreated}};
}

std::optional<PendingOrder> pendingOrderOf(const Record& record) {
  if (!record.is_object()) return std::nullopt;
  PendingOrder order;
  order.key = textOf(record, "key");
  order.clientId = textOf(record, "clientId");
  order.eventId = textOf(record, "eventId");
  const auto step = record.find("step");
  if (!isKey(order.key) || order.clientId.empty() || step == record.end() || !step->is_number_integer()) {
    return std::nullopt;
  }
  const int number = step->get<int>();
  if (number < 0 || number > static_cast<int>(OrderStep::OrderCreated)) return std::nullopt;
  order.step = static_cast<OrderStep>(number);
  // Past the first step the calls need the event's id: step 1 with an empty eventId is refused,
  // step 0 is not.
  if (order.step != OrderStep::CreateEvent && order.eventId.empty()) return std::nullopt;
  for (auto [name, into] : {std::pair{"createEvent", &order.createEvent}, std::pair{"closestGuards", &order.closestGuards},
                            std::pair{"orderCreated", &order.orderCreated}}) {
    const auto found = record.find(name);
    if (found == record.end() || !found->is_object()) return std::nullopt;
    *into = *found;
  }
  // The record made for this very attempt, as created.
  if (textOf(order.createEvent, "orderKey") != order.key) return std::nullopt;
  return order;
}

void keepPendingOrder(const qx::QX& files, const PendingOrder* order) {
  if (order == nullptr) {
    if (files.exists(kPendingOrderFile)) files.deleteFile(kPendingOrderFile);
    return;
  }
  files.saveTable(toRecord(*order), kPendingOrderFile);
}

std::optional<PendingOrder> loadPendingOrder(const qx::QX& files) {
  if (!files.exists(kPendingOrderFile)) return std::nullopt;
  return pendingOrderOf(files.loadTable(kPendingOrderFile));
}

}  // namespace core

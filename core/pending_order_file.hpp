#pragma once

#include <optional>

#include "core/checked_record.hpp"
#include "core/pending_order.hpp"

namespace qx {
class QX;
}

namespace core {

// The pending order as the documents keep it, and back; none from a record
// that is not one (the app's own file, yet read as any answer is).
Record toRecord(const PendingOrder& order);
std::optional<PendingOrder> pendingOrderOf(const Record& record);

// The document that holds the order under way between the app's runs. It
// holds the calls' parameters only: never a card's data or a session.
inline constexpr const char* kPendingOrderFile = "pendingorder.json";
void keepPendingOrder(const qx::QX& files, const PendingOrder* order);
std::optional<PendingOrder> loadPendingOrder(const qx::QX& files);

}  // namespace core

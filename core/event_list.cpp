/*
 * Turns each event's absolute start into a remaining time, measured against the server time in the
 * list's last entry.
 */
#include "core/event_list.hpp"

#include <cstdint>

#include "core/record_fields.hpp"

namespace core {

void storeEventList(Session& session, const Record& response) {
  const auto list = response.find("result");
  session.myEventData = list != response.end() && list->is_array() ? *list : Record::array();
  // back() below needs at least one element.
  if (session.myEventData.empty()) return;
  const std::int64_t serverTime = wholeOf(session.myEventData.back(), "servertime");
  // Stops before the closing entry, which supplied serverTime.
  for (std::size_t i = 0; i + 1 < session.myEventData.size(); ++i) {
    Record& entry = session.myEventData[i];
    if (entry.is_object()) entry["diff"] = wholeOf(entry, "eventSeconds") - serverTime;
  }
}

}  // namespace core

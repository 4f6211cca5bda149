/*
 * Turns a "getEvents" answer into the session's myEventData. The copying overload hands a copy of
 * its own to the moving one, which does the work. The checks on the answer come before the first
 * change to the session, so a refused answer leaves the earlier list standing.
 */
#include "core/event_list.hpp"

#include <cstdint>

#include "core/event_record.hpp"
#include "core/record_fields.hpp"
#include "core/record_release.hpp"

namespace core {

bool storeEventList(Session& session, const Record& response, const Note& note) {
  Record own = response;
  return storeEventList(session, std::move(own), note);
}

bool storeEventList(Session& session, Record&& response, const Note& note) {
  const auto list = response.is_object() ? response.find("result") : response.end();
  if (list == response.end() || !list->is_array() || list->empty()) {
    noteLine(note, "getEvents: the answer holds no list");
    return false;
  }
  const std::optional<std::int64_t> serverTime = serverTimeOf(list->back());
  if (!serverTime) {
    noteLine(note, "getEvents: the answer's server time is missing or out of range");
    return false;
  }
  // The last entry is the server time, not an event, so the range stops before it. An answer with
  // that entry alone still succeeds, with no events.
  Record events = takeCheckedEntries(*list, 0, list->size() - 1, eventRules(), kMostListEntries, "getEvents", note);
  // A start of 1,800,003,600 against a server time of 1,800,000,000 gives a diff of 3600; a start
  // already past gives a negative one.
  for (Record& entry : events) entry["diff"] = wholeOf(entry, "eventSeconds") - *serverTime;
  events.push_back({{"servertime", list->back()["servertime"]}});
  releaseRecord(session.myEventData);
  session.myEventData = std::move(events);
  return true;
}

}  // namespace core

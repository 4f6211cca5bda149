#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/integration/live_backend.hpp"

namespace integration {

// A completed event of `client` for `agents` agents that `guards` worked,
// stored with the master key as the backend keeps it once the event is
// over (it ended six hours ago); removed when the tests end.
inline std::string storeCompletedEvent(LiveBackend& live, const Account& client,
                                       const std::vector<const Account*>& guards, int agents) {
  const auto now = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
  const std::int64_t start = now - 10 * 3600;
  json body = live.eventParams(client, {{"numGuards", agents}});
  body["status"] = "Completed";
  body["eventSeconds"] = start;
  body["eventDate"] = backend::date(static_cast<double>(start));
  body["eventLength"] = 4;
  body["timeZone"] = -28800;
  body["ACL"] = {{client.id, {{"read", true}}}};
  const json made = live.adminRequest("POST", "/classes/ClientEvent", body);
  const std::string id = made.is_object() ? made.value("objectId", "") : "";
  EXPECT_FALSE(id.empty()) << "storing a completed event";
  live.keepTrackOf("ClientEvent", id);
  for (const Account* guard : guards) {
    live.adminRequest("POST", "/classes/JobOffer",
                      {{"event", backend::pointer("ClientEvent", id)}, {"guard", guard->pointer()},
                       {"answer", "Accepted"}, {"ACL", json::object()}});
  }
  return id;
}

}  // namespace integration

#pragma once

#include "core/session.hpp"

namespace core {

// Keeps a Client's "getEvents" answer (`result` of the response) as
// myEventData: the events with their closing entry, each event given its
// `diff`, the seconds from the server's time at the fetch to its start.
// An answer that is not a list keeps an empty one.
void storeEventList(Session& session, const Record& response);

}  // namespace core

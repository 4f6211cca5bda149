#pragma once

#include "core/checked_record.hpp"
#include "core/session.hpp"

namespace core {

// Keeps a Client's "getEvents" answer (`result` of the response) as
// myEventData: the events that pass the event rules (core/event_record.hpp),
// then the closing entry, each event given its `diff`, the seconds from the
// server's time at the fetch to its start. An answer without such a list
// (no list, no closing entry, a server time out of range) changes nothing
// and gives false: the call counts as failed.
bool storeEventList(Session& session, const Record& response, const Note& note = {});
// The same, the events moved out of the response rather than copied.
bool storeEventList(Session& session, Record&& response, const Note& note = {});

}  // namespace core

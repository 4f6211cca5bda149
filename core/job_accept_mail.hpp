#pragma once

#include "core/session.hpp"
#include "platform/port/calendar.hpp"

namespace core {

// The parameters of "guardacceptemail" for a job the guard has just
// accepted: its start at its place ("Tue Jan 5  6:30 PM", "... 6:30 PM PST"
// where the device's clock reads another time), its
// address over two lines joined by an HTML line break, hours, attire, the
// client's notes (absent without any), kind of agent and the guard's e-mail.
Record acceptMailParams(const Record& job, const Record& guard, const port::Calendar& calendar);

}  // namespace core

#pragma once

// What the lists of a Client's events share with the booking form: the
// reset of the form when a list is shown, and the copy of an event into
// the form when one is opened.

#include <cstddef>

#include "core/app.hpp"
#include "core/session.hpp"

namespace screens {

// Forgets whatever booking was under way: updateMode 0 and the form's
// address and its zone, time, comments, kind, rate, agents and hours at
// their start.
void resetBookingForm(core::Session& session);

// Opens entry `index` (1-based) of myEventData: updateMode 1, updateEvent
// the index, and into setup_Event its objectId, address with position,
// hours, agents, kind, rate, attire, CPR, languages, kind of assignment,
// gender, the start as the wall clock at the event's place with the
// place's zone, and the notes when it has some. False, with nothing
// changed, when there is no such entry.
bool copyOpenedEvent(core::App& app, std::size_t index);

}  // namespace screens

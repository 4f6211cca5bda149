#pragma once

#include "screens/common/event_card.hpp"

namespace screens {

// Which list a job's card stands on: the jobs on offer show the kind of
// assignment and the date at the event's place, and count down even when
// the client cancelled; the accepted jobs show the hired mark, the date on
// the device's clock, and "CANCELLED" for a job its client cancelled.
enum class JobCardKind { Available, Accepted };

// How the event card differs on that list.
EventCardOptions jobCardOptions(JobCardKind kind);

}  // namespace screens

#pragma once

#include <string>

#include "core/app.hpp"
#include "platform/engine/widgets/scroll_view.hpp"

namespace screens {

// Which list a job's card stands on: the jobs on offer show the kind of
// assignment and the date at the event's place, and count down even when
// the client cancelled; the accepted jobs show the hired mark, the date on
// the device's clock, and "CANCELLED" for a job its client cancelled.
enum class JobCardKind { Available, Accepted };

// The parts of a drawn card that the list updates later.
struct JobCard {
  engine::GroupPtr group;      // the whole card
  engine::ImagePtr box;        // the card's box, whose touch opens the job
  engine::TextPtr countdown;   // the countdown line
  engine::ImagePtr stamp;      // "cancelled@2x", shown for a cancelled job
};

// Height of a card on the list.
inline constexpr double kJobCardHeight = 90;

// Draws the event card of a job into the list with its top edge at `top`.
JobCard drawJobCard(core::App& app, engine::ScrollView& list, const core::Record& job, double top, JobCardKind kind);

// The card's countdown line for the job's current `diff`.
std::string jobCountdownLine(const core::Record& job, JobCardKind kind);

}  // namespace screens

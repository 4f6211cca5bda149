#pragma once

// The event card that every list of events or jobs draws: the box of the
// kind of agent, the number of agents, the two address lines, the date line
// and the status line with its countdown, and the stamp of a cancelled
// event. Each list says only where it differs (EventCardOptions).

#include <string>

#include "core/app.hpp"
#include "core/session.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/touch_event.hpp"

namespace screens {

// Cards follow each other every 90 units; a card is 84 units high.
inline constexpr double kCardSpacing = 90;
inline constexpr double kCardHeight = 84;

// What sits in the card's top left corner.
enum class CardCorner {
  Assignment,  // the icon of the kind of assignment, by jobType
  Hired,       // "hired_icon@2x" (accepted jobs)
  None,
};

// What the status line shows.
enum class CardStatus {
  CountdownOrCancelled,  // "CANCELLED" for a cancelled event, else the countdown (events, accepted jobs)
  Countdown,             // the countdown whatever the state (available jobs)
  None,                  // no status line (ratings)
};

struct EventCardOptions {
  CardCorner corner = CardCorner::Assignment;
  CardStatus status = CardStatus::CountdownOrCancelled;
  bool stampWhenCancelled = true;  // the "cancelled@2x" stamp, shown while `status` is "Cancelled"
  std::string lowerRightFrame{};   // a picture at the lower right ("rate_icon@2x" on ratings)
  int lowerRightSheet = 6;
  std::string id = "eventCard";    // id of the card's box, which takes the touches
};

struct EventCard {
  engine::GroupPtr group;      // everything of the card
  engine::ImagePtr box;        // the box, which takes the card's touches
  engine::TextPtr statusLine;  // null without one
  engine::ImagePtr stamp;      // null without one; shown only for a cancelled event
};

// Draws the card of `entry` (a ClientEvent record as the lists fetch it,
// with `diff` set) into `parent`, its top edge centred on (x, y). Touches
// on the box go to `onTouch`.
EventCard newEventCard(core::App& app, engine::Group& parent, const core::Record& entry, double x, double y,
                       engine::TouchListener onTouch, const EventCardOptions& options = {});

// The text of the status line of `entry` under `status`: "CANCELLED", the
// countdown, "IN PROGRESS" or "COMPLETED".
std::string cardStatusText(const core::Record& entry, CardStatus status);
// The date line of `entry`, at the event's place on every list.
std::string cardDateLine(core::App& app, const core::Record& entry);

// Whether the entry's state is "Cancelled".
bool isCancelled(const core::Record& entry);

// Sheet-6 box of a kind of agent (1 GUARD, 2 EXECUTIVE, 3 ARMED) and sheet-2
// icon of a kind of assignment (1 access, 2 event, 3 property, 4 private);
// "" for another number.
const char* cardBoxFrame(std::int64_t guardType);
const char* assignmentIconFrame(std::int64_t jobType);

}  // namespace screens

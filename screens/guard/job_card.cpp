/*
 * Gives each job list its own card corner and status line, while the id is the same on both lists.
 */
#include "screens/guard/job_card.hpp"

namespace screens {

EventCardOptions jobCardOptions(JobCardKind kind) {
  EventCardOptions options;
  options.id = "jobCard";
  if (kind == JobCardKind::Available) {
    options.corner = CardCorner::Assignment;
    options.status = CardStatus::Countdown;
  } else {
    options.corner = CardCorner::Hired;
    options.status = CardStatus::CountdownOrCancelled;
  }
  return options;
}

}  // namespace screens

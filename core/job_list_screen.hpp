#pragma once

namespace core {

// A screen that lists a guard's jobs (showjobs, accepted), as the core
// calls it by name.
class JobListScreen {
 public:
  virtual ~JobListScreen() = default;
  // The wait overlay with "Updating Jobs", the list fetched again and drawn.
  virtual void UpdateJobs() = 0;
  // Redraws each card's countdown from its job's `diff`.
  virtual void updateEventTime() = 0;
};

}  // namespace core

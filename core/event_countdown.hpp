#pragma once

#include <string>

#include "core/session.hpp"

// The app-wide minute clock of the event and job lists. Each list entry
// carries its remaining time `diff`, worked out from the server's time at
// the fetch; once a minute the clock lowers every `diff` by 60 and has the
// list on screen redraw its countdowns.
//
// Who starts and stops it:
//   the events and jobs lists, at the start of each redraw  stopEventCoundown
//   the same lists, after drawing at least one entry        setEventCoundown
//   the welcome menu when it is shown, a suspend            stopEventCoundown
namespace core {

class App;

// A list screen whose countdowns the clock redraws ("showevents",
// "showjobs", "accepted").
class CountdownList {
 public:
  virtual ~CountdownList() = default;
  // Rewrites every entry's status line from its current `diff`.
  virtual void updateEventTime() = 0;
};

// A jobs list that a notification reloads ("showjobs", "accepted").
class JobsList {
 public:
  virtual ~JobsList() = default;
  // Fetches the job list again (under "Updating Jobs") and redraws.
  virtual void UpdateJobs() = 0;
};

inline constexpr port::Millis kCountdownPeriod = 60'000;

// Starts the repeating minute timer (kept in eTimer). It does not stop one
// already running: callers stop first.
void setEventCoundown(App& app);
// Cancels the running timer, if any, and clears eTimer.
void stopEventCoundown(App& app);
// One tick: lowers the remaining times and redraws the list on screen.
void eventcountdown(App& app);
// The reload after OK on a notification's alert: a jobs list on screen
// fetches anew; on "approval" the jobs list is opened and loads afresh.
void mytestfunction(App& app);

// The entries behind the events or jobs of a list of that user kind: 1 on
// a Client's list (the server's time), 3 on a Guard's.
int trailingEntries(const std::string& userType);
// Lowers `diff` of every entry but the trailing ones by `seconds`; false
// when the list holds no entry before them (nothing changes).
bool lowerRemainingTimes(Record& list, const std::string& userType, int seconds);

}  // namespace core

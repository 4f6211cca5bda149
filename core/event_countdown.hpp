#pragma once

namespace core {

class App;

// The app-wide countdown clock: every 60 s each listed event or job comes
// a minute nearer its start and the list on screen redraws its countdowns.
// It does not stop a running clock: callers stop first (stopEventCoundown).
void setEventCoundown(App& app);
// One tick of the clock.
void eventcountdown(App& app);

// The reload of the job lists after a notification's alert: the job list on
// screen fetches again; from the approval screen the jobs list opens and
// loads; any other screen stays as it is.
void mytestfunction(App& app);

}  // namespace core

#pragma once

#include <cstdint>
#include <string>

#include "core/checked_record.hpp"
#include "core/session.hpp"
#include "platform/port/calendar.hpp"

// A guard's job list as "getJobs" answers it: the job records, then three
// closing entries (the server's time, one entry per job kept in jobid, the
// ids of the jobs this guard accepted kept in jobstatus). Job indexes count
// from 1, as updateEvent does.
namespace core {

inline constexpr std::size_t kJobListClosingEntries = 3;

// A job's place on the guard's lists, kept in its `available` field.
inline constexpr std::string_view kJobAvailable = "Available";

// Keeps a "getJobs" answer in myEventData, jobid and jobstatus and adds to
// each job its `diff` (seconds from the server's time to the start),
// `available` ("Accepted" when jobstatus names it, else "Available") and
// `checkdate` (the start's date on the device's clock). Only the jobs that
// pass the event rules (core/event_record.hpp) are kept, jobid is cut to
// their number and jobstatus keeps only ids; what is left out gets a line
// through `note`. An answer that is not such a list (or whose server time
// is out of range) changes nothing and gives false.
bool storeJobList(Session& session, const Record& answer, const port::Calendar& calendar, const Note& note = {});
// The same, the jobs moved out of the answer rather than copied.
bool storeJobList(Session& session, Record&& answer, const port::Calendar& calendar, const Note& note = {});

// The number of jobs: the length of jobid, never more than the job records
// that stand before the closing entries.
int jobCount(const Session& session);

// The job of that index (1 to jobCount), or null.
Record* jobAt(Session& session, int index);
const Record* jobAt(const Session& session, int index);

// The job's `available`, or "" when there is no such job.
std::string availableOf(const Session& session, int index);

// The job's start in seconds since the epoch (0 when it has none).
std::int64_t startOf(const Record& job);

// The calendar date of an instant on the device's clock, as a short date
// ("01/05/27"); only ever compared with another.
std::string shortLocalDate(const port::Calendar& calendar, std::int64_t epochSeconds);

// Another job of the list is accepted on the same date (on the device's
// clock) as this one, whatever became of it since.
bool acceptedJobOnSameDay(const Session& session, int index);

// Opens a job as both job lists do: updateMode 1, updateEvent the index and
// the job copied into setup_Event (address, hours, agents, kind, rate,
// attire, CPR, languages, assignment, the start as the wall clock at the
// job's place with the place's zone, the notes or none). False when there is no such job.
bool openJob(Session& session, int index, const port::Calendar& calendar);

}  // namespace core

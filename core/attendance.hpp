#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "platform/port/calendar.hpp"

// A guard's attendance at an accepted job, as the backend keeps it: the
// record's state, the windows of the guard's steps around the job's start
// and end, and the Client's timeline of each agent.
namespace core {

enum class AttendanceState { Unknown, Accepted, OnTheWay, CheckedIn, CheckedOut, Released };

// The record's "state"; Unknown for any other value.
AttendanceState attendanceStateOf(const Record& record);

// The windows, in seconds around the start and the end.
inline constexpr std::int64_t kOnMyWayOpensBefore = 60 * 60;
inline constexpr std::int64_t kCheckInOpensBefore = 30 * 60;
inline constexpr std::int64_t kCheckOutClosesAfter = 30 * 60;
inline constexpr std::int64_t kReplaceableAfter = 10 * 60;
// The worst accuracy in metres that a check-in by position is tried with.
inline constexpr double kCheckInAccuracyMetres = 100;

// The start and end of a job or event of the lists ("eventSeconds" and
// "eventLength" in hours).
struct JobTimes {
  std::int64_t start = 0;
  std::int64_t end = 0;
};
JobTimes jobTimesOf(const Record& job);

// The one step the guard's button offers at `now`: ON MY WAY from 60
// minutes before the start, CHECK IN from 30 minutes before until the end,
// CHECK OUT from the end until 30 minutes after it, once checked in.
enum class GuardStep { None, OnMyWay, CheckIn, CheckOut };
GuardStep guardStepAt(AttendanceState state, const JobTimes& times, std::int64_t now);

// The label of a step's button ("" for None).
const char* guardStepLabel(GuardStep step);

// An instant of a record: a Date ({"__type": "Date", "iso": ...}) or an
// ISO 8601 text in UTC; nothing for anything else.
std::optional<std::int64_t> instantOf(const Record& record, const char* field);

// "5:58 PM" on the calendar (the event's place).
std::string clockTime(const port::Calendar& calendar, std::int64_t instant);

// What the guard sees of its own record: "On your way since 5:31 PM",
// "Checked in at 5:58 PM", ...; "" while only accepted.
std::string guardStatusLine(const Record& record, const port::Calendar& place);

// The words an accepted job's card shows of the guard's attendance there
// (the list's "attendanceState" and "checkOutBy"): "ON THE WAY", "CHECKED
// IN", "CHECKED OUT" or "CHECKED OUT BY THE SERVICE"; "" before the guard
// set out, and for a cancelled job.
std::string attendanceCardWords(const Record& job);

// The agent's timeline for the Client, one line a step reached, in order:
// "Accepted 2:10 PM", "On the way 5:31 PM", "Checked in at 5:58 PM within
// 40 m" (or "by code"), "Checked out at 10:02 PM" ("automatically" when the
// service did it), or the release with its reason.
std::vector<std::string> agentTimeline(const Record& record, const port::Calendar& place);

// The Client may give the agent's place to another guard: not arrived, 10
// minutes after the start (or after the agent took the place, if later),
// until the end.
bool replaceableAt(const Record& record, const JobTimes& times, std::int64_t now);

}  // namespace core

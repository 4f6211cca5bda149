/*
 * Turns the attendance fields of a record into what the guard and the Client see: the step offered
 * now, status lines, card words, a timeline and whether a place may be given away. The functions
 * keep no state and take the current time as an argument. Texts become an AttendanceState and
 * dates become seconds since the epoch; the window checks compare those seconds, and clockTime
 * turns them into local time only for display. A missing or unreadable date is an empty optional,
 * which each caller handles itself.
 */
#include "core/attendance.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/event_dates.hpp"
#include "core/record_fields.hpp"

namespace core {
namespace {

// "YYYY-MM-DDTHH:MM:SS[.fff]Z" in seconds since the epoch.
std::optional<std::int64_t> parseIsoUtc(const std::string& text) {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int used = 0;
  // %n stores how many characters were read and does not count towards the result, so six means
  // every number was found. For "2024-05-01T17:58:00.123Z" `used` is 19, the place of the dot.
  if (std::sscanf(text.c_str(), "%4d-%2u-%2uT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) !=
      6) {
    return std::nullopt;
  }
  std::size_t at = static_cast<std::size_t>(used);
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  }
  // The Z must be the very last character. The length is compared first, so text[at] is not read
  // when the text ends early.
  if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  // %2d also accepts a sign, hence the checks below zero. Second 60 is let through for a leap
  // second and counts as the first second of the next minute.
  if (!date.ok() || hour > 23 || minute > 59 || second > 60 || hour < 0 || minute < 0 || second < 0) {
    return std::nullopt;
  }
  const auto days = std::chrono::sys_days(date).time_since_epoch().count();
  return static_cast<std::int64_t>(days) * 86400 + hour * 3600 + minute * 60 + second;
}

bool arrived(AttendanceState state) {
  return state == AttendanceState::CheckedIn || state == AttendanceState::CheckedOut;
}

// "Replaced at 6:12 PM: did not check in", the time left out when unknown.
std::string releaseLine(const Record& record, const port::Calendar& place) {
  const std::string reason = textOf(record, "releaseReason");
  // Only a no-show reads "Replaced"; any other reason, even an unknown one, reads "Released", and
  // an unknown one adds no explanation.
  const char* word = reason == "noShow" ? "Replaced" : "Released";
  const char* why = reason == "noShow"        ? ": did not check in"
                    : reason == "notComing"   ? ": not coming"
                    : reason == "unconfirmed" ? ": did not confirm"
                                              : "";
  const std::optional<std::int64_t> at = instantOf(record, "releasedAt");
  return std::string(word) + (at ? " at " + clockTime(place, *at) : std::string{}) + why;
}

}  // namespace

AttendanceState attendanceStateOf(const Record& record) {
  const std::string state = textOf(record, "state");
  if (state == "Accepted") return AttendanceState::Accepted;
  if (state == "OnTheWay") return AttendanceState::OnTheWay;
  if (state == "CheckedIn") return AttendanceState::CheckedIn;
  if (state == "CheckedOut") return AttendanceState::CheckedOut;
  if (state == "Released") return AttendanceState::Released;
  return AttendanceState::Unknown;
}

JobTimes jobTimesOf(const Record& job) {
  const std::int64_t start = wholeOf(job, "eventSeconds");
  // The hours are widened to 64 bits before multiplying, so a large length cannot overflow an int.
  // A length of 4 puts the end 14400 seconds after the start.
  return {start, start + std::int64_t{intOf(job, "eventLength")} * 3600};
}

GuardStep guardStepAt(AttendanceState state, const JobTimes& times, std::int64_t now) {
  const bool notArrived = state == AttendanceState::Accepted || state == AttendanceState::OnTheWay;
  // Tested before ON MY WAY because the two windows overlap from 30 minutes before the start. For
  // a job from 18:00 to 22:00, an accepted guard gets ON MY WAY from 17:00 and CHECK IN from 17:30
  // up to and including 22:00. A guard already on the way gets no step between 17:00 and 17:30.
  if (notArrived && now >= times.start - kCheckInOpensBefore && now <= times.end) return GuardStep::CheckIn;
  if (state == AttendanceState::Accepted && now >= times.start - kOnMyWayOpensBefore && now < times.end) {
    return GuardStep::OnMyWay;
  }
  // Both ends count: with an end at 22:00, CHECK OUT is offered from 22:00 to 22:30 inclusive, and
  // only to a guard who has checked in.
  if (state == AttendanceState::CheckedIn && now >= times.end && now <= times.end + kCheckOutClosesAfter) {
    return GuardStep::CheckOut;
  }
  return GuardStep::None;
}

const char* guardStepLabel(GuardStep step) {
  switch (step) {
    case GuardStep::OnMyWay:
      return "ON MY WAY";
    case GuardStep::CheckIn:
      return "CHECK IN";
    case GuardStep::CheckOut:
      return "CHECK OUT";
    case GuardStep::None:
      break;
  }
  return "";
}

std::optional<std::int64_t> instantOf(const Record& record, const char* field) {
  if (!record.is_object()) return std::nullopt;
  const auto found = record.find(field);
  if (found == record.end()) return std::nullopt;
  if (found->is_string()) return parseIsoUtc(found->get<std::string>());
  // Only "iso" is read from an object; its "__type" is not checked.
  if (found->is_object()) {
    const std::string iso = textOf(*found, "iso");
    if (!iso.empty()) return parseIsoUtc(iso);
  }
  return std::nullopt;
}

std::string clockTime(const port::Calendar& calendar, std::int64_t instant) {
  const StartFields at = startOn(calendar, instant);
  const TwelveHour twelve = twelveHour(at.hour);
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d %s", twelve.hour, at.minutes, twelve.half);
  return text;
}

std::string guardStatusLine(const Record& record, const port::Calendar& place) {
  const auto at = [&](const char* field) {
    const std::optional<std::int64_t> instant = instantOf(record, field);
    return instant ? " " + clockTime(place, *instant) : std::string{};
  };
  switch (attendanceStateOf(record)) {
    case AttendanceState::OnTheWay:
      return "On your way since" + at("onTheWayAt");
    case AttendanceState::CheckedIn:
      return "Checked in at" + at("checkedInAt");
    case AttendanceState::CheckedOut:
      return "Checked out at" + at("checkedOutAt");
    case AttendanceState::Released:
      return "Your place at this job was released.";
    case AttendanceState::Accepted:
      return isBool(record, "confirmed", true) ? "You confirmed you are coming." : std::string{};
    case AttendanceState::Unknown:
      break;
  }
  return {};
}

std::string attendanceCardWords(const Record& job) {
  // Tested first, since a cancelled job may still carry an attendance state that would otherwise
  // be shown.
  if (textOf(job, "status") == "Cancelled") return {};
  const std::string state = textOf(job, "attendanceState");
  if (state == "OnTheWay") return "ON THE WAY";
  if (state == "CheckedIn") return "CHECKED IN";
  if (state == "CheckedOut") return textOf(job, "checkOutBy") == "automatic" ? "CHECKED OUT BY THE SERVICE" : "CHECKED OUT";
  return {};
}

std::vector<std::string> agentTimeline(const Record& record, const port::Calendar& place) {
  std::vector<std::string> lines;
  const auto add = [&](const std::string& words, const char* field, const std::string& after = {}) {
    const std::optional<std::int64_t> instant = instantOf(record, field);
    // A step without a readable time adds no line, so the timeline holds only steps with a known
    // time.
    if (!instant) return false;
    lines.push_back(words + clockTime(place, *instant) + after);
    return true;
  };
  add("Accepted ", "acceptedAt");
  add("On the way ", "onTheWayAt");
  // The code takes precedence over a distance. A distance must be a finite number, because llround
  // has no defined result for infinity or NaN; 39.6 becomes " within 40 m".
  std::string how;
  if (textOf(record, "checkInMethod") == "code") {
    how = " by code";
  } else if (const auto metres = record.find("checkInDistance");
             metres != record.end() && metres->is_number() && std::isfinite(metres->get<double>())) {
    how = " within " + std::to_string(static_cast<long long>(std::llround(metres->get<double>()))) + " m";
  }
  add("Checked in at ", "checkedInAt", how);
  add("Checked out at ", "checkedOutAt", textOf(record, "checkOutBy") == "automatic" ? " automatically" : "");
  // Released is handled before the arrival test, which would otherwise count it as not arrived. An
  // Unknown state does count as not arrived, so an empty record gives the single line "Not checked
  // in yet".
  if (attendanceStateOf(record) == AttendanceState::Released) {
    lines.push_back(releaseLine(record, place));
  } else if (!arrived(attendanceStateOf(record)) && lines.size() <= 2) {
    lines.push_back("Not checked in yet");
  }
  return lines;
}

bool replaceableAt(const Record& record, const JobTimes& times, std::int64_t now) {
  const AttendanceState state = attendanceStateOf(record);
  if (state != AttendanceState::Accepted && state != AttendanceState::OnTheWay) return false;
  // The ten minutes run from the later of the start and the acceptance. With a start at 18:00, a
  // guard who accepted at 14:00 is replaceable from 18:10, one who accepted at 18:05 from 18:15.
  // Without a readable acceptance time the start alone counts.
  std::int64_t since = times.start;
  if (const std::optional<std::int64_t> accepted = instantOf(record, "acceptedAt"); accepted && *accepted > since) {
    since = *accepted;
  }
  return now >= since + kReplaceableAfter && now < times.end;
}

}  // namespace core

/*
 * Holds the bounds an event record is checked against and reads the server time that closes a
 * list. The rules are one constant table handed out as a span, so callers share it without a copy.
 */
#include "core/event_record.hpp"

#include <cmath>

namespace core {
namespace {

constexpr std::size_t kAddressBytes = 400;
constexpr std::size_t kNotesBytes = 4000;
constexpr std::size_t kWordBytes = 32;  // status, CPR, gender
// The zone is an offset in seconds: 14 hours are 50,400 either side of zero.
constexpr double kMostZoneSeconds = 14 * 3600;
constexpr double kMostRate = 10'000;

constexpr FieldRule kEventRules[] = {
    idField("objectId"),
    numberField("eventSeconds", kEarliestInstant, kLatestInstant, true),
    wholeField("eventLength", 3, 8),
    wholeField("numGuards", 1, 20),
    wholeField("guardType", 1, 3),
    wholeField("jobType", 1, 4),
    wholeField("attire", 1, 4),
    wholeField("timeZone", -kMostZoneSeconds, kMostZoneSeconds),
    numberField("baseCost", 0, kMostRate),
    {"location", FieldRule::Kind::GeoPoint},
    textField("streetDetail", kAddressBytes),
    textField("street", kAddressBytes),
    textField("city", kAddressBytes),
    textField("cityDetail", kAddressBytes),
    textField("region", kAddressBytes),
    textField("regionDetail", kAddressBytes),
    textField("country", kAddressBytes),
    textField("postalCode", kAddressBytes),
    textField("status", kWordBytes),
    textField("CPR", kWordBytes),
    textField("gender", kWordBytes),
    {"clientNotes", FieldRule::Kind::Lines, 0, 0, kNotesBytes},
    {"language", FieldRule::Kind::TextList, 0, 20, 100},
    // An accepted job's attendance, on the guard's own list.
    textField("attendanceState", kWordBytes),
    textField("checkOutBy", kWordBytes),
};

}  // namespace

std::span<const FieldRule> eventRules() { return kEventRules; }

// Gives nothing when the closing entry is no object, or its servertime is missing or not a number.
std::optional<std::int64_t> serverTimeOf(const Record& closing) {
  if (!closing.is_object()) return std::nullopt;
  const auto found = closing.find("servertime");
  if (found == closing.end() || !found->is_number()) return std::nullopt;
  // The floor comes before the range test, so a time half a second past kLatestInstant still
  // passes as kLatestInstant itself.
  const double seconds = std::floor(found->get<double>());
  // Written as a negated "in range" so that NaN, for which both comparisons are false, is refused
  // too. The range also keeps the cast below within what int64_t can hold.
  if (!(seconds >= static_cast<double>(kEarliestInstant) && seconds <= static_cast<double>(kLatestInstant))) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(seconds);
}

}  // namespace core

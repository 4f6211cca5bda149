#pragma once

#include <array>
#include <string_view>

// Tables and texts every date and list screen reads.
namespace core {

// Month names as the app shows them; June, July and Sept are longer on purpose.
inline constexpr std::array<std::string_view, 12> tab_months{
    "Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sept", "Oct", "Nov", "Dec"};

// Days per month; February always counts 28 here.
inline constexpr std::array<int, 12> tab_monthdays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Weekday names; index 0 holds weekday 1, Sunday, as calendar fields count.
inline constexpr std::array<std::string_view, 7> tab_weekday{"Sun", "Mon", "Tue", "Wed",
                                                             "Thu", "Fri", "Sat"};

// A guard's answers to a job, and a job's states on its list.
inline constexpr std::string_view JOB_ACCEPTED = "Accepted";
inline constexpr std::string_view JOB_PENDING = "Pending";
inline constexpr std::string_view JOB_DECLINED = "Declined";
inline constexpr std::string_view JOB_CANCELLED = "Cancelled";
inline constexpr std::string_view JOB_FULL = "Full";

// Month name of month 1..12 and weekday name of weekday 1..7 (1 = Sunday);
// empty outside those ranges.
constexpr std::string_view monthName(int month) {
  return month >= 1 && month <= 12 ? tab_months[static_cast<std::size_t>(month - 1)] : std::string_view{};
}
constexpr std::string_view weekdayName(int weekday) {
  return weekday >= 1 && weekday <= 7 ? tab_weekday[static_cast<std::size_t>(weekday - 1)]
                                      : std::string_view{};
}

}  // namespace core

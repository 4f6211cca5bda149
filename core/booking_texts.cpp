/*
 * Builds the price texts of a booking: counts pick singular or plural, and amounts go through
 * `plainDecimal` behind a dollar sign.
 */
#include "core/booking_texts.hpp"

#include "core/plain_decimal.hpp"

namespace core {
namespace {

// Only exactly 1 takes the singular: 1 gives "1 agent", 0 gives "0 agents".
std::string counted(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string agentWord(std::int64_t count) { return count == 1 ? "AGENT" : "AGENTS"; }

std::string hourlyRateText(double rate) { return "$" + plainDecimal(rate) + "/hour"; }

std::string bookingTotalText(double rate, std::int64_t agents, std::int64_t hours) {
  // Both counts become doubles before multiplying, so the product cannot overflow a 64-bit
  // integer.
  return "Total $" + plainDecimal(rate * static_cast<double>(agents) * static_cast<double>(hours));
}

std::string bookingBreakdownText(double rate, std::int64_t agents, std::int64_t hours) {
  return counted(agents, "agent", "agents") + " \u00d7 " + counted(hours, "hour", "hours") + " \u00d7 " +
         hourlyRateText(rate);
}

}  // namespace core

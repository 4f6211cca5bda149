#pragma once

#include <cstdint>
#include <string>

// The words of a booking's numbers, as the booking screens and the event
// cards draw them.
namespace core {

// "AGENT" for one, else "AGENTS".
std::string agentWord(std::int64_t count);
// "$35/hour": the rate of one agent for one hour, in plain decimal form.
std::string hourlyRateText(double rate);
// "Total $525": what the client pays for the booking.
std::string bookingTotalText(double rate, std::int64_t agents, std::int64_t hours);
// How the total comes about: "3 agents × 5 hours × $35/hour".
std::string bookingBreakdownText(double rate, std::int64_t agents, std::int64_t hours);

}  // namespace core

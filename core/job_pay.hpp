#pragma once

#include <string>

namespace core {

// A guard's share of what the client pays for one agent.
inline constexpr double kGuardShare = 0.75;

// A guard's pay for a job, as its details show it: "$" and the rate times
// the hours times the guard's share, in plain decimal form ($90, $56.25).
std::string payText(double hourlyRate, double hours);

}  // namespace core

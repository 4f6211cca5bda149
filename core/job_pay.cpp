/*
 * Works out a guard's pay as text: a rate of 30 for 4 hours is 120, times 0.75 gives "$90".
 */
#include "core/job_pay.hpp"

#include "core/plain_decimal.hpp"

namespace core {

std::string payText(double hourlyRate, double hours) { return "$" + plainDecimal(hourlyRate * hours * kGuardShare); }

}  // namespace core

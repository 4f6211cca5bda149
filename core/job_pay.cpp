/*
 * Multiplies rate, hours and share: 30 for 4 hours gives $90.
 */
#include "core/job_pay.hpp"

#include <cstdio>

namespace core {

std::string payText(double hourlyRate, double hours) {
  char text[64];
  std::snprintf(text, sizeof text, "$%.14g", hourlyRate * hours * kGuardShare);
  return text;
}

}  // namespace core

/*
 * Stores a copy of each line and, with echo on, prints it to stdout.
 */
#include "platform/sim/sim_printer.hpp"

#include <cstdio>

namespace sim {

void SimPrinter::print(std::string_view line) {
  lines_.emplace_back(line);
  // A string_view need not end in a null character, so the length is passed explicitly.
  if (echo_) std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace sim

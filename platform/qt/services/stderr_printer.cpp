/*
 * Writes by length, so the text needs no terminating zero, then flushes.
 */
#include "platform/qt/services/stderr_printer.hpp"

#include <cstdio>

namespace desktop {

void StderrPrinter::print(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace desktop

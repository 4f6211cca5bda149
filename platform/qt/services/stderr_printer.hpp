#pragma once

#include "platform/port/device.hpp"

namespace desktop {

// The app's printed lines go to standard error, one a line.
class StderrPrinter final : public port::Printer {
 public:
  void print(std::string_view line) override;
};

}  // namespace desktop

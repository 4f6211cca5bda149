#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/port/device.hpp"

namespace sim {

// Keeps every printed line; echoes them to stdout when asked.
class SimPrinter final : public port::Printer {
 public:
  void print(std::string_view line) override;

  const std::vector<std::string>& printed() const { return lines_; }
  void clear() { lines_.clear(); }
  void setEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<std::string> lines_;
  bool echo_ = false;
};

}  // namespace sim

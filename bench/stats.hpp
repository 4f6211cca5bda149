#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Figures of repeated timings, and the JSON row tools/bench.sh prints.
namespace bench {

// The value below which `share` (0..1) of the samples lie (nearest rank).
inline double percentile(std::vector<double> samples, double share) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const auto rank = static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[std::min(rank, samples.size() - 1)];
}

// One row of the table: what, our median and p95 and the budget.
inline nlohmann::json row(const std::string& what, const std::vector<double>& ms, const std::string& budget) {
  return {{"what", what},
          {"unit", "ms"},
          {"median", percentile(ms, 0.5)},
          {"p95", percentile(ms, 0.95)},
          {"samples", ms.size()},
          {"budget", budget}};
}

}  // namespace bench

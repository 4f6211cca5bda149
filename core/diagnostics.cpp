/*
 * Filters diagnostic text on its way to the printer or the on-screen console. Lines are masked
 * against the stored secrets first, and values also by their fields before they become text. The
 * debug gate applies to the printer path of print and myprint, not to note, announce or the
 * console.
 */
#include "core/diagnostics.hpp"

#include <algorithm>

#include "backend/log_masking.hpp"
#include "core/secret_mask.hpp"

namespace core {

void Diagnostics::announce(bool productionMode) {
  printer_.print(productionMode ? "*** PRODUCTION ***" : "*** DEVELOPMENT ***");
}

void Diagnostics::setDebugMode(bool debugMode) {
  gated_ = true;
  debugMode_ = debugMode;
}

std::string Diagnostics::masked(std::string_view line) const { return maskSecretText(line, secrets_); }

void Diagnostics::note(std::string_view line) const { printer_.print(masked(line)); }

void Diagnostics::print(std::string_view line) const {
  if (gated_ && !debugMode_) return;
  printer_.print(masked(line));
}

void Diagnostics::myprint(const nlohmann::json& value) {
  const nlohmann::json safe = backend::maskSecrets(value);
  const std::string text =
      safe.is_string() ? safe.get<std::string>()
                       : safe.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (console_) {
    console_->write(masked(text));
  } else {
    print(text);
  }
}

void Diagnostics::addSecret(const std::string& secret) {
  if (secret.empty() || std::find(secrets_.begin(), secrets_.end(), secret) != secrets_.end()) return;
  secrets_.push_back(secret);
}

}  // namespace core

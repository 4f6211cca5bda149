#pragma once

// What every decoded answer promises, checked by the fuzz targets of the
// events, jobs, guards and card answers: the input is read as the app reads
// outside JSON, and each kept record passes its rules again unchanged and
// holds no text with a control character (line feeds only in notes).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/checked_record.hpp"
#include "core/clean_text.hpp"
#include "platform/port/json_reader.hpp"

namespace fuzz_checks {

inline nlohmann::json readInput(const std::uint8_t* data, std::size_t size) {
  return port::readJson(std::string_view(reinterpret_cast<const char*>(data), size));
}

// The diagnostic lines go nowhere, but each must be short.
inline core::Note quietNote() {
  return [](const std::string& line) {
    if (line.size() > 200) std::abort();
  };
}

inline void expectClean(const nlohmann::json& record, std::span<const core::FieldRule> rules) {
  nlohmann::json again = record;
  if (core::checkRecord(again, rules) || again != record) std::abort();
  for (const core::FieldRule& rule : rules) {
    const auto found = record.find(rule.name);
    if (found == record.end() || !found->is_string()) continue;
    const bool lines = rule.kind == core::FieldRule::Kind::Lines;
    if (core::hasControlCharacters(found->get_ref<const std::string&>(), lines)) std::abort();
    if (found->get_ref<const std::string&>().size() > rule.maxBytes) std::abort();
  }
}

}  // namespace fuzz_checks

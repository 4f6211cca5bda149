/*
 * Reads single fields out of JSON records without ever trusting their shape: each reader checks
 * that the record is an object, that the field is there and that it has the wanted type, and
 * otherwise returns its empty value or the fallback. No text is converted to a number, so "5"
 * yields the fallback.
 */
#include "core/record_fields.hpp"

#include <cmath>
#include <limits>

namespace core {

std::string textOf(const nlohmann::json& record, const char* field) {
  if (!record.is_object()) return {};
  const auto found = record.find(field);
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::int64_t wholeOf(const nlohmann::json& record, const char* field, std::int64_t fallback) {
  if (!record.is_object()) return fallback;
  const auto found = record.find(field);
  if (found == record.end() || !found->is_number()) return fallback;
  // Integers skip the double below, which could not hold every one beyond 2^53 exactly.
  if (!found->is_number_float()) return found->get<std::int64_t>();
  // Rounds towards minus infinity: 2.7 gives 2, but -2.5 gives -3.
  const double value = std::floor(found->get<double>());
  // A value no whole number of 64 bits holds (or not a number) is no value.
  if (!(value >= -9.2e18 && value <= 9.2e18)) return fallback;
  return static_cast<std::int64_t>(value);
}

int intOf(const nlohmann::json& record, const char* field, int fallback) {
  const std::int64_t value = wholeOf(record, field, fallback);
  // 2147483648 is one above the largest 32-bit int, so it gives the fallback instead of wrapping
  // to a negative number.
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() ? static_cast<int>(value)
                                                                                                : fallback;
}

double realOf(const nlohmann::json& record, const char* field, double fallback) {
  if (!record.is_object()) return fallback;
  const auto found = record.find(field);
  if (found == record.end() || !found->is_number()) return fallback;
  const double value = found->get<double>();
  return std::isfinite(value) ? value : fallback;
}

std::vector<std::string> textsOf(const nlohmann::json& record, const char* field) {
  std::vector<std::string> texts;
  if (!record.is_object()) return texts;
  const auto found = record.find(field);
  if (found == record.end() || !found->is_array()) return texts;
  for (const auto& item : *found) {
    if (item.is_string()) texts.push_back(item.get<std::string>());
  }
  return texts;
}

// A missing field matches neither value, so asking for false is not the opposite of asking for
// true.
bool isBool(const nlohmann::json& record, const char* field, bool value) {
  if (!record.is_object()) return false;
  const auto found = record.find(field);
  return found != record.end() && found->is_boolean() && found->get<bool>() == value;
}

}  // namespace core

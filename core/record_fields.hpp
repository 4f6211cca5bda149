#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Reading fields of records as they come from the backend, where any field
// may be missing or of another type.
namespace core {

// The field when it is a text, else "".
std::string textOf(const nlohmann::json& record, const char* field);

// The field when it is a number, rounded down to a whole one; else `fallback`.
std::int64_t wholeOf(const nlohmann::json& record, const char* field, std::int64_t fallback = 0);

// The same as an int, for the small numbers of a record (hours, kinds, days);
// a whole number an int does not hold is `fallback`.
int intOf(const nlohmann::json& record, const char* field, int fallback = 0);

// The field when it is a finite number, as it is; else `fallback`.
double realOf(const nlohmann::json& record, const char* field, double fallback = 0);

// The texts of the field when it is a list, in order, skipping items that are
// no text; else none.
std::vector<std::string> textsOf(const nlohmann::json& record, const char* field);

// The field is the boolean `value` (absent, or of another type: false).
bool isBool(const nlohmann::json& record, const char* field, bool value);

}  // namespace core

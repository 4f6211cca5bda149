/*
 * Builds the JSON objects whose "__type" member marks them as a pointer, geo point, date or file,
 * and recognises a file by that same member. Dates pass through a formatter that first turns
 * seconds into whole milliseconds, then splits those into a calendar day and a time within the
 * day.
 */
#include "backend/encoding.hpp"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace backend {

namespace {

// 0000-01-01T00:00:00Z and 9999-12-31T23:59:59.999Z: what four digits hold.
constexpr std::int64_t kFirstMs = -62167219200000;
constexpr std::int64_t kLastMs = 253402300799999;

// Integer division in C++ rounds towards zero; this rounds down, so a time before 1970 falls on
// the day it belongs to.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

std::string toBackendDate(double epochSeconds) {
  std::int64_t ms = 0;
  // NaN and the infinities skip this block and come out as the start of 1970.
  if (std::isfinite(epochSeconds)) {
    const double scaled = std::round(epochSeconds * 1000.0);
    // The limits are compared as doubles before the cast, since converting a double that does not
    // fit the integer is undefined. Times beyond them are clamped, which keeps the year at four
    // digits.
    if (scaled <= static_cast<double>(kFirstMs)) {
      ms = kFirstMs;
    } else if (scaled >= static_cast<double>(kLastMs)) {
      ms = kLastMs;
    } else {
      ms = static_cast<std::int64_t>(scaled);
    }
  }
  const std::int64_t days = floorDiv(ms, 86400000);
  // Never negative, thanks to the rounding down: -1 ms gives day -1 and 86399999 ms in the day, so
  // 1969-12-31T23:59:59.999Z.
  const std::int64_t inDay = ms - days * 86400000;
  const std::chrono::year_month_day ymd{
      std::chrono::sys_days{std::chrono::days{static_cast<int>(days)}}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(inDay / 3600000), static_cast<int>(inDay / 60000 % 60),
                static_cast<int>(inDay / 1000 % 60), static_cast<int>(inDay % 1000));
  return text;
}

nlohmann::json pointer(const std::string& className, const std::string& objectId) {
  return {{"__type", "Pointer"}, {"className", className}, {"objectId", objectId}};
}

nlohmann::json geoPoint(double latitude, double longitude) {
  return {{"__type", "GeoPoint"}, {"latitude", latitude}, {"longitude", longitude}};
}

nlohmann::json date(double epochSeconds) {
  return {{"__type", "Date"}, {"iso", toBackendDate(epochSeconds)}};
}

nlohmann::json file(const std::string& name, const std::string& url) {
  return {{"__type", "File"}, {"name", name}, {"url", url}};
}

bool isFile(const nlohmann::json& value) {
  if (!value.is_object()) return false;
  const auto type = value.find("__type");
  // The type test must come before `get_ref`, which throws when the value is not a string.
  return type != value.end() && type->is_string() && type->get_ref<const std::string&>() == "File";
}

}  // namespace backend

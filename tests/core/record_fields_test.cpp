/*
 * Pins how single fields are read out of a JSON record when the field is missing, has another type
 * or is out of range. The number readers share one table and answer with the caller's fallback, or
 * zero when none is given. The readers for texts and booleans answer with an empty value or false
 * instead, and none of them converts between types.
 */
#include "core/record_fields.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each row: a record, and what each reader makes of its field "n" with the
// fallback 7.
struct NumberRow {
  const char* what;
  json record;
  // Expected from wholeOf, which rounds down and does not cut towards zero: 2.75 gives 2, but
  // -2.25 gives -3.
  std::int64_t whole;
  // Expected from intOf. 5000000000 fits 64 bits but not an int, so this reader alone falls back
  // to 7 there instead of wrapping.
  int asInt;
  // Expected from realOf, which keeps the fraction and takes 1e30, but still refuses infinities
  // and NaN.
  double real;
};

TEST(RecordFields, NumbersReadOrFallBack) {
  const NumberRow rows[] = {
      {"missing", json::object(), 7, 7, 7},
      {"not a record", json::array({1, 2}), 7, 7, 7},
      {"a text", {{"n", "3"}}, 7, 7, 7},
      {"a boolean", {{"n", true}}, 7, 7, 7},
      {"null", {{"n", nullptr}}, 7, 7, 7},
      {"whole", {{"n", 3}}, 3, 3, 3},
      {"zero", {{"n", 0}}, 0, 0, 0},
      {"negative", {{"n", -4}}, -4, -4, -4},
      {"fractional", {{"n", 2.75}}, 2, 2, 2.75},
      {"negative fractional", {{"n", -2.25}}, -3, -3, -2.25},
      {"infinite", {{"n", kInf}}, 7, 7, 7},
      {"minus infinite", {{"n", -kInf}}, 7, 7, 7},
      {"not a number", {{"n", kNaN}}, 7, 7, 7},
      {"beyond an int", {{"n", 5000000000}}, 5000000000, 7, 5000000000.0},
      {"beyond 64 bits", {{"n", 1e30}}, 7, 7, 1e30},
  };
  for (const NumberRow& row : rows) {
    EXPECT_EQ(core::wholeOf(row.record, "n", 7), row.whole) << row.what;
    EXPECT_EQ(core::intOf(row.record, "n", 7), row.asInt) << row.what;
    EXPECT_EQ(core::realOf(row.record, "n", 7), row.real) << row.what;
  }
}

TEST(RecordFields, FallbacksDefaultToZero) {
  EXPECT_EQ(core::wholeOf(json::object(), "n"), 0);
  EXPECT_EQ(core::intOf(json::object(), "n"), 0);
  EXPECT_EQ(core::realOf(json::object(), "n"), 0);
}

// Entries of another type are skipped one by one, so a 3 or a null between two texts does not lose
// the list.
TEST(RecordFields, TextsOfAListKeepTheTextsInOrder) {
  const std::pair<json, std::vector<std::string>> rows[] = {
      {json::object(), {}},
      {{{"lang", "English"}}, {}},
      {{{"lang", nullptr}}, {}},
      {{{"lang", json::array()}}, {}},
      {{{"lang", {"English", "French"}}}, {"English", "French"}},
      {{{"lang", json::array({"English", 3, nullptr, "Hebrew", json::array({"x"})})}}, {"English", "Hebrew"}},
      {json::array({"English"}), {}},
  };
  for (const auto& [record, texts] : rows) EXPECT_EQ(core::textsOf(record, "lang"), texts) << record.dump();
}

TEST(RecordFields, TextAndBooleanTakeOnlyTheirOwnType) {
  const json record = {{"name", "Ann"}, {"count", 3}, {"on", true}, {"off", false}, {"flag", "true"}};
  EXPECT_EQ(core::textOf(record, "name"), "Ann");
  EXPECT_EQ(core::textOf(record, "count"), "");
  EXPECT_EQ(core::textOf(record, "missing"), "");
  EXPECT_EQ(core::textOf(json("Ann"), "name"), "");
  // The third argument is the value asked for, not a fallback: a missing field is false even when
  // asked about false.
  EXPECT_TRUE(core::isBool(record, "on", true));
  EXPECT_TRUE(core::isBool(record, "off", false));
  EXPECT_FALSE(core::isBool(record, "on", false));
  EXPECT_FALSE(core::isBool(record, "flag", true));
  EXPECT_FALSE(core::isBool(record, "missing", false));
}

}  // namespace

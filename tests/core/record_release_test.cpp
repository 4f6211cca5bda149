/*
 * Checks that releasing a JSON value leaves an empty container of the same kind, an array or an
 * object, and leaves a plain text as it was. It is tried on mixed nested records and on the
 * deepest nesting the reader is asked to take.
 */
#include "core/record_release.hpp"

#include <gtest/gtest.h>

#include "platform/port/json_reader.hpp"

namespace {

using json = nlohmann::json;

TEST(RecordRelease, EmptiesAListOfRecordsAndWhatTheyHold) {
  json list = json::array();
  for (int i = 0; i < 3; ++i) {
    list.push_back({{"objectId", "e" + std::to_string(i)},
                    {"language", {"English", "Spanish"}},
                    {"location", {{"latitude", 34.05}, {"longitude", -118.24}}},
                    {"ACL", {{"u1", {{"read", true}}}}}});
  }
  list.push_back(json::array({"a", json::array()}));
  core::releaseRecord(list);
  EXPECT_EQ(list, json::array());

  json record = {{"address", {{"street", "N Spring St"}}}, {"numGuards", 2}};
  core::releaseRecord(record);
  EXPECT_EQ(record, json::object());

  json scalar = "kept";
  core::releaseRecord(scalar);
  EXPECT_EQ(scalar, "kept");
}

TEST(RecordRelease, TakesTheDeepestRecordAnAnswerCanHold) {
  // One opening bracket per level up to the limit, so the value is arrays all the way down.
  const std::string text = std::string(port::kJsonDepthLimit, '[') + std::string(port::kJsonDepthLimit, ']');
  json deep = port::readJson(text);
  // A refused text would give no deep value, and the release below would prove nothing.
  ASSERT_FALSE(deep.is_discarded());
  core::releaseRecord(deep);
  EXPECT_EQ(deep, json::array());
}

}  // namespace

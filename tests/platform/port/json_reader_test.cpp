#include "platform/port/json_reader.hpp"

#include <string>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

std::string nested(int depth, char open = '[', char close = ']') {
  return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
}

TEST(JsonReader, ReadsJsonAndRefusesWhatIsNone) {
  EXPECT_EQ(port::readJson(R"({"a":[1,"x"],"b":null})"), (json{{"a", {1, "x"}}, {"b", nullptr}}));
  EXPECT_EQ(port::readJson("  7 "), json(7));
  for (const char* text : {"", "{", "[1,]", "<html>", "{\"a\":1} x", "\"\xff\""}) {
    EXPECT_TRUE(port::readJson(text).is_discarded()) << text;
  }
}

// Deep nesting used to overflow the stack where the value was copied,
// compared, masked for the log or written: a text of brackets from outside
// could end the app.
TEST(JsonReader, RefusesTextNestedDeeperThanTheLimit) {
  EXPECT_FALSE(port::readJson(nested(port::kJsonDepthLimit)).is_discarded());
  EXPECT_TRUE(port::readJson(nested(port::kJsonDepthLimit + 1)).is_discarded());
  EXPECT_TRUE(port::readJson(nested(200000)).is_discarded());
  EXPECT_TRUE(port::readJson("{\"a\":" + nested(200000) + "}").is_discarded());
  EXPECT_TRUE(port::readJson(R"({"a":{"b":{}}})", 2).is_discarded());
  EXPECT_FALSE(port::readJson(R"({"a":{"b":{}}})", 3).is_discarded());
}

TEST(JsonReader, BracketsInsideTextsDoNotCount) {
  const std::string deepText = "\"" + nested(500) + "\"";
  EXPECT_EQ(port::readJson(deepText), json(nested(500)));
  // An escaped quote does not end the text; an escaped backslash does not
  // escape the quote after it.
  EXPECT_EQ(port::readJson(R"(["\"[[[", "\\", [1]])", 2), (json{"\"[[[", "\\", {1}}));
  EXPECT_TRUE(port::readJson(R"(["\\", [[1]]])", 2).is_discarded());
}

}  // namespace

#include "platform/port/json_reader.hpp"

#include <string>
#include <thread>
#include <vector>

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

// The fast reader hands the texts it does not read exactly to the JSON
// library: each case reads as the library reads it, kinds of numbers too.
TEST(JsonReader, ReadsCornerCasesAsTheJsonLibraryDoes) {
  const struct {
    std::string text;
    json value;  // discarded: refused
  } cases[] = {
      {R"({"a":1,"a":2})", json{{"a", 2}}},                           // the last of a name given twice
      {"18446744073709551615", json(18446744073709551615ULL)},         // the largest unsigned
      {"18446744073709551616", json(18446744073709551616.0)},          // beyond 64 bits: a float
      {"-9223372036854775809", json(-9223372036854775809.0)},
      {"\xEF\xBB\xBF{}", json::object()},                            // a byte order mark
      {std::string("7\0x", 3), json(json::value_t::discarded)},         // a NUL byte (the library stops there)
      {R"("\ud83d\ude00")", json("\xF0\x9F\x98\x80")},
      {R"("\ud800")", json(json::value_t::discarded)},                // a lone surrogate
      {R"("\udc00")", json(json::value_t::discarded)},
      {"1e400", json(json::value_t::discarded)},                       // beyond a double
      {"1e-400", json(0.0)},
      {"[1,2", json(json::value_t::discarded)},
      {"01", json(json::value_t::discarded)},
  };
  for (const auto& [text, value] : cases) {
    const json read = port::readJson(text);
    if (value.is_discarded()) {
      EXPECT_TRUE(read.is_discarded()) << text;
    } else {
      EXPECT_EQ(read, value) << text;
      EXPECT_EQ(read.type(), value.type()) << text;
    }
  }
  // Found by fuzzing: brackets after a NUL byte, beyond the depth limit.
  EXPECT_TRUE(port::readJson(std::string("7\0\xff\0\0[[[\xff[\x02\xff\xff\xfe\xff[[]", 18), 1).is_discarded());
  // Whole numbers without sign are unsigned, with a sign signed, as there.
  EXPECT_TRUE(port::readJson("[9223372036854775808]")[0].is_number_unsigned());
  EXPECT_TRUE(port::readJson("[5]")[0].is_number_unsigned());
  EXPECT_TRUE(port::readJson("[-5]")[0].is_number_integer());
  EXPECT_TRUE(port::readJson("[5.0]")[0].is_number_float());
}

// A large answer (with a reader of its own) and readers on several threads
// at once (each thread keeps its own).
TEST(JsonReader, ReadsLargeTextsAndOnSeveralThreads) {
  json big = json::array();
  for (int i = 0; i < 120000; ++i) big.push_back({{"objectId", "Ev" + std::to_string(i)}, {"n", i}, {"x", 0.5}});
  const std::string bigText = big.dump();
  ASSERT_GT(bigText.size(), 4u * 1024 * 1024);
  EXPECT_EQ(port::readJson(bigText), big);
  EXPECT_EQ(port::readJson(R"([1])"), json::array({1}));

  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      const json value = {{"thread", t}, {"items", json::array({t, "x", nullptr})}};
      const std::string text = value.dump();
      for (int i = 0; i < 200; ++i) wrong[static_cast<std::size_t>(t)] += port::readJson(text) != value;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace

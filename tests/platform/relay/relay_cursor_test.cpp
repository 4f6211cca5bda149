/*
 * Checks a file-backed store that remembers one sequence number together with the token it belongs
 * to. Each test works under a per-process folder that the fixture creates before the test and
 * removes after it. A missing file, malformed content or another token all read back as 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/relay/relay_cursor.hpp"

namespace {

class RelayCursorTest : public ::testing::Test {
 protected:
  RelayCursorTest() { std::filesystem::create_directories(folder_); }
  ~RelayCursorTest() override {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("relay_cursor_" + std::to_string(::getpid()));
  const std::filesystem::path file_ = folder_ / "push-relay-cursor";
};

TEST_F(RelayCursorTest, GoesOnFromTheLastSeqKeptForTheSameToken) {
  const relay::RelayCursor cursor(file_);
  EXPECT_EQ(cursor.kept("aaaa"), 0u) << "nothing kept yet";
  cursor.keep("aaaa", 7);
  cursor.keep("aaaa", 12);
  EXPECT_EQ(cursor.kept("aaaa"), 12u);
  EXPECT_EQ(relay::RelayCursor(file_).kept("aaaa"), 12u) << "a restart reads the same file";
  EXPECT_EQ(cursor.kept("bbbb"), 0u) << "a new token starts from the beginning";
  cursor.keep("bbbb", 3);
  EXPECT_EQ(cursor.kept("aaaa"), 0u) << "only the last token's cursor is kept";
  EXPECT_EQ(cursor.kept("bbbb"), 3u);
}

TEST_F(RelayCursorTest, AFileThatHoldsNoCursorStartsFromTheBeginning) {
  for (const std::string& content : std::vector<std::string>{"", "aaaa", "aaaa x", "aaaa -", "12 aaaa"}) {
    // The temporary stream closes at the end of this statement, so the content is in the file
    // before the cursor reads it.
    std::ofstream(file_) << content;
    EXPECT_EQ(relay::RelayCursor(file_).kept("aaaa"), 0u) << content;
  }
}

TEST_F(RelayCursorTest, AFolderThatCannotBeWrittenKeepsNothing) {
  const relay::RelayCursor cursor(folder_ / "missing" / "push-relay-cursor");
  // The parent folder does not exist, so nothing can be written; keep() lets that pass without an
  // exception.
  cursor.keep("aaaa", 5);
  EXPECT_EQ(cursor.kept("aaaa"), 0u);
}

}  // namespace

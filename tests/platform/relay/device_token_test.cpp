/*
 * Checks how a push device token is made, kept in a file and read back. The tests call the token
 * functions on paths below a folder named after the process, which the fixture creates and
 * removes, and compare the returned token with the file's first line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/relay/device_token.hpp"

namespace {

std::string firstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

class DeviceTokenTest : public ::testing::Test {
 protected:
  DeviceTokenTest() { std::filesystem::create_directories(folder_); }
  ~DeviceTokenTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("relay_token_" + std::to_string(::getpid()));
  // Only folder_ is created beforehand, so keeping a token here also requires making the "sub"
  // folder.
  const std::filesystem::path file_ = folder_ / "sub" / "push-device-token";
};

TEST_F(DeviceTokenTest, MintsRandomHexTokens) {
  const std::string a = relay::mintDeviceToken();
  EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{64}"))) << a;
  EXPECT_NE(a, relay::mintDeviceToken());
}

TEST_F(DeviceTokenTest, KeepsTheTokenItMadeAcrossCalls) {
  bool kept = false;
  const std::string token = relay::keepDeviceToken(file_, &kept);
  EXPECT_TRUE(kept);
  EXPECT_EQ(firstLine(file_), token);
  EXPECT_EQ(relay::keepDeviceToken(file_), token);
  // No file with the added ".new" ending may remain beside the token.
  EXPECT_FALSE(std::filesystem::exists(file_.string() + ".new"));
}

TEST_F(DeviceTokenTest, ReplacesWhatIsNotAToken) {
  std::filesystem::create_directories(file_.parent_path());
  // Each text misses the form in one way: empty, too short, not a hex digit, one character short,
  // upper case, one character too long.
  for (const std::string& content : std::vector<std::string>{"", "abc", std::string(64, 'g'), std::string(63, 'a'),
                                    std::string(64, 'A'), std::string(65, 'a')}) {
    std::ofstream(file_) << content;
    const std::string token = relay::keepDeviceToken(file_);
    EXPECT_NE(token, content);
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(firstLine(file_), token);
  }
}

TEST_F(DeviceTokenTest, AnswersATokenEvenWhenItCannotBeKept) {
  std::ofstream(folder_ / "blocker") << "a file, not a folder";
  // Starts as true, so the false below must come from the call.
  bool kept = true;
  const std::string token = relay::keepDeviceToken(folder_ / "blocker" / "token", &kept);
  EXPECT_FALSE(kept);
  EXPECT_EQ(token.size(), 64u);
}

}  // namespace

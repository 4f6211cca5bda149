/*
 * Checks that login settings are split on saving, with the password going to the credential store
 * under the user name and the rest to a JSON file, and joined again on reading. Reading can also
 * write: a password found in the file is moved to the store, or dropped when no user name can hold
 * it. The fixture pairs a temporary folder with a store in memory that can be told to refuse; the
 * last test takes the same path through the kit.
 */
#include "qxlibs/login_settings.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/sim/memory_credentials.hpp"
#include "qxlibs/storage.hpp"
#include "tests/qxlibs/kit_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using nlohmann::json;
using qx_testing::KitTest;

struct LoginSettingsTest : ::testing::Test {
  testing_support::TempFolder root;
  // The three directories share one folder, so the helpers below find the file whichever of them
  // the code picks. root must be declared first because its path is used here.
  port::Directories dirs{root.path(), root.path(), root.path()};
  sim::MemoryCredentials store;

  // Reads the raw bytes rather than going through qx, to see what is really on disk. A missing
  // file gives an empty string.
  std::string fileText() const {
    std::ifstream in(root / "settings.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void writeFile(const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test reads it.
    std::ofstream(root / "settings.dat", std::ios::binary) << text;
  }
};

const json kSignedIn = {{"username", "ann@example.test"}, {"password", "Se(ret 1"}, {"autologin", true}};

TEST_F(LoginSettingsTest, PasswordGoesToTheStoreNeverIntoTheFile) {
  ASSERT_TRUE(qx::saveLoginSettings(dirs, store, "settings.dat", kSignedIn));
  const std::string text = fileText();
  // Searches for a piece of the value, which would catch the password under any key.
  EXPECT_EQ(text.find("Se(ret"), std::string::npos) << text;
  EXPECT_EQ(text.find("password"), std::string::npos) << text;
  EXPECT_EQ(json::parse(text), (json{{"username", "ann@example.test"}, {"autologin", true}}));
  EXPECT_EQ(store.load("ann@example.test"), "Se(ret 1");

  EXPECT_EQ(qx::readLoginSettings(dirs, store, "settings.dat"), kSignedIn);
}

TEST_F(LoginSettingsTest, SignOutKeepsTheUserAndTheStoredPassword) {
  ASSERT_TRUE(qx::saveLoginSettings(dirs, store, "settings.dat", kSignedIn));
  json signedOut = kSignedIn;
  signedOut["autologin"] = false;
  ASSERT_TRUE(qx::saveLoginSettings(dirs, store, "settings.dat", signedOut));

  EXPECT_EQ(json::parse(fileText()), (json{{"username", "ann@example.test"}, {"autologin", false}}));
  // The password comes back from the store even with autologin off, so a login form can still be
  // filled in.
  EXPECT_EQ(qx::readLoginSettings(dirs, store, "settings.dat"), signedOut);
}

TEST_F(LoginSettingsTest, OldFileWithPasswordIsMigrated) {
  writeFile(R"({"username":"bob@example.test","password":"old pw","autologin":true})");
  // This read moves the password into the store and rewrites the file without it.
  const json read = qx::readLoginSettings(dirs, store, "settings.dat");
  EXPECT_EQ(read, (json{{"username", "bob@example.test"}, {"password", "old pw"}, {"autologin", true}}));
  EXPECT_EQ(store.load("bob@example.test"), "old pw");
  EXPECT_EQ(fileText().find("old pw"), std::string::npos);
  EXPECT_EQ(json::parse(fileText()), (json{{"username", "bob@example.test"}, {"autologin", true}}));

  // Read again, the password now comes from the store.
  EXPECT_EQ(qx::readLoginSettings(dirs, store, "settings.dat"), read);
}

TEST_F(LoginSettingsTest, OldFileStaysWhileTheStoreRefuses) {
  const std::string old = R"({"username":"bob@example.test","password":"old pw","autologin":true})";
  writeFile(old);
  store.setRefusing(true);
  EXPECT_EQ(qx::readLoginSettings(dirs, store, "settings.dat")["password"], "old pw");
  // The file holds the only copy while the store refuses, so it must stay byte for byte as it was.
  EXPECT_EQ(fileText(), old);
}

// Found by fuzzing: a password in a file without a usable user name had no
// account to go to in the store, so it stayed in the file in the clear.
TEST_F(LoginSettingsTest, OldFileWithAPasswordButNoUserNameLosesThePassword) {
  // The user name is missing, empty, a number, and missing again with a password that is not a
  // string.
  const char* const files[] = {
      R"({"autologin":true,"password":")ld bob@example.test"})",  // the fuzzer's input
      R"({"username":"","password":"old pw","autologin":true})",
      R"({"username":7,"password":"old pw"})",
      R"({"password":["old pw"]})",
  };
  for (const char* text : files) {
    SCOPED_TRACE(text);
    // Only the password goes; other fields stay as they were, even the user name 7.
    json expected = json::parse(text);
    expected.erase("password");
    writeFile(text);
    EXPECT_EQ(qx::readLoginSettings(dirs, store, "settings.dat"), expected);
    EXPECT_EQ(json::parse(fileText()), expected);
    // Nothing may be stored under an empty or made-up name either.
    EXPECT_TRUE(store.all().empty());
  }
}

TEST_F(LoginSettingsTest, RefusedPasswordFailsTheSaveButKeepsTheFile) {
  store.setRefusing(true);
  // False tells the caller that the password was not kept, but the user name and autologin are
  // written all the same.
  EXPECT_FALSE(qx::saveLoginSettings(dirs, store, "settings.dat", kSignedIn));
  EXPECT_EQ(json::parse(fileText()), (json{{"username", "ann@example.test"}, {"autologin", true}}));
  EXPECT_FALSE(qx::saveLoginSettings(dirs, store, "settings.dat", nullptr));
}

TEST_F(LoginSettingsTest, NoUsableFileIsNoSettings) {
  EXPECT_TRUE(qx::readLoginSettings(dirs, store, "settings.dat").is_null());
  // Cut-off JSON, an array, a plain string and an empty file: only a JSON object counts as
  // settings.
  for (const char* text : {"{\"username\":", "[1, 2]", "\"ann\"", ""}) {
    writeFile(text);
    EXPECT_TRUE(qx::readLoginSettings(dirs, store, "settings.dat").is_null()) << text;
  }
}

TEST_F(KitTest, LoginSettingsLiveInTheDevicesDocuments) {
  auto& credentials = h.device().credentials();
  ASSERT_TRUE(qx::saveLoginSettings(kit, credentials, "settings.dat", kSignedIn));
  EXPECT_TRUE(kit.exists("settings.dat"));
  // loadTable reads the file alone, without the store, so it shows what was written.
  EXPECT_FALSE(kit.loadTable("settings.dat").contains("password"));
  EXPECT_EQ(qx::readLoginSettings(kit, credentials, "settings.dat"), kSignedIn);
}

}  // namespace

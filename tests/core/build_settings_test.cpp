/*
 * Turns JSON build settings into a settings object and from there into the backend configuration
 * of the current mode. Parsing is tolerant: an absent field keeps its default silently, while a
 * malformed one keeps it and is named in the error text. Loading from a file adds two failures of
 * its own, unreadable and not JSON, which give no settings at all.
 */
#include "core/build_settings.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"

namespace {

using nlohmann::json;

// The two backends differ in each value, so a mix of the pairs would show. The software version is
// left out, which lets the first test see its default of 1.52.
const json kFull = {
    {"productionMode", false},
    {"production", {{"serverUrl", "https://prod/parse"}, {"applicationId", "P1"}, {"restKey", "PK"}}},
    {"development", {{"serverUrl", "http://dev/parse"}, {"applicationId", "D1"}, {"restKey", "DK"}}},
    {"pushSenderId", "123456789012"}};

TEST(BuildSettings, ModePicksTheBackendPairAndDebugMode) {
  std::string error;
  core::BuildSettings settings = core::parseBuildSettings(kFull, &error);
  EXPECT_EQ(error, "");
  EXPECT_FALSE(settings.productionMode);
  EXPECT_TRUE(settings.debugMode());
  EXPECT_EQ(settings.softwareverion, 1.52);
  EXPECT_EQ(settings.pushSenderId, "123456789012");

  backend::BackendConfig dev = core::backendConfigFor(settings, {});
  EXPECT_EQ(dev.serverUrl, "http://dev/parse");
  EXPECT_EQ(dev.applicationId, "D1");
  EXPECT_EQ(dev.restKey, "DK");

  // Changed after parsing: the pair is picked when the configuration is asked for, so the same
  // settings object now yields the production values.
  settings.productionMode = true;
  EXPECT_FALSE(settings.debugMode());
  backend::BackendConfig prod = core::backendConfigFor(settings, {});
  EXPECT_EQ(prod.serverUrl, "https://prod/parse");
  EXPECT_EQ(prod.applicationId, "P1");
  EXPECT_EQ(prod.restKey, "PK");
}

TEST(BuildSettings, MissingFieldsKeepTheReleaseDefaults) {
  std::string error;
  const core::BuildSettings settings = core::parseBuildSettings(json::object(), &error);
  EXPECT_EQ(error, "");
  // Without the field the mode is production, which keeps debug mode off.
  EXPECT_TRUE(settings.productionMode);
  EXPECT_EQ(settings.softwareverion, core::kSoftwareVersion);
  EXPECT_EQ(settings.backend().serverUrl, "");
}

TEST(BuildSettings, MalformedFieldsAreNamedAndKeepTheirDefault) {
  struct Row {
    json settings;
    const char* named;
  };
  // Each row spoils one field with a value of the wrong type. Strings are not converted, so "no"
  // does not switch production off and "1.6" does not become a version. A nested field is named by
  // its dotted path.
  const Row rows[] = {
      {{{"productionMode", "no"}}, "productionMode"},
      {{{"softwareverion", "1.6"}}, "softwareverion"},
      {{{"production", "x"}}, "production"},
      {{{"development", {{"restKey", 5}}}}, "development.restKey"},
      {{{"pushSenderId", true}}, "pushSenderId"},
  };
  for (const Row& row : rows) {
    std::string error;
    const core::BuildSettings settings = core::parseBuildSettings(row.settings, &error);
    EXPECT_NE(error.find(row.named), std::string::npos) << row.settings << " -> " << error;
    EXPECT_TRUE(settings.productionMode);
    EXPECT_EQ(settings.softwareverion, 1.52);
  }
  // A sender id written as a number is accepted and becomes its digits. This one is larger than 32
  // bits can hold, so a narrower conversion would change it.
  EXPECT_EQ(core::parseBuildSettings({{"pushSenderId", 123456789012}}).pushSenderId, "123456789012");
}

TEST(BuildSettings, ReadFromAFile) {
  testing_support::TempFolder folder;
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // file is loaded.
  std::ofstream(folder / "app.json") << kFull.dump();
  std::ofstream(folder / "broken.json") << "{ not json";

  const auto read = core::loadBuildSettings(folder / "app.json");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->development.applicationId, "D1");

  std::string error;
  EXPECT_FALSE(core::loadBuildSettings(folder / "broken.json", &error));
  EXPECT_NE(error.find("not JSON"), std::string::npos);
  // Emptied so that the next check can't be met by text left from the broken file.
  error.clear();
  EXPECT_FALSE(core::loadBuildSettings(folder / "missing.json", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace

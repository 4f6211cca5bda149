// guardapp's command line: every option is one of the table's, taken in the
// form the table gives it, and the usage lists them all.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/qt/settings.hpp"

namespace desktop::testing {
namespace {

TEST(CommandLine, AnOptionOutsideTheTableOrOfTheWrongFormIsRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: taken
  };
  const Case cases[] = {
      {{"guardapp", "--journey-agent", "--print-startup-marks", "--window-size=414x896"}, ""},
      {{"guardapp", "--print-startup-marks=showevents", "--quit-after-marks", "-h"}, ""},
      {{"guardapp", "--bogus"}, "unknown option --bogus (see --help)"},
      // Only the name comes back: a misspelt option's value may be a secret.
      {{"guardapp", "--windowsize=400x800"}, "unknown option --windowsize (see --help)"},
      {{"guardapp", "-x"}, "unknown option -x (see --help)"},
      {{"guardapp", "--"}, "unknown option -- (see --help)"},
      {{"guardapp", "window-size=400x800"}, "unknown argument window-size=400x800 (see --help)"},
      {{"guardapp", "--window-size"}, "--window-size needs a value: --window-size=WxH (see --help)"},
      {{"guardapp", "--journey-agent=1"}, "--journey-agent takes no value (see --help)"},
      {{"guardapp", "--window-size=big"}, "window size is not WxH: big"},
      {{"guardapp", "--time-zone=America/Los_Angeles", "--clock=2027-12-31T23:30"}, ""},
      {{"guardapp", "--time-zone=Mars/Olympus"}, "--time-zone: no such zone: Mars/Olympus (see --help)"},
      {{"guardapp", "--clock=tomorrow"}, "--clock is not YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM]: tomorrow (see --help)"},
      {{"guardapp", "--screenshot-after=9000"}, ""},
      {{"guardapp", "--screenshot-after=abc"}, "--screenshot-after takes whole milliseconds: abc (see --help)"},
      {{"guardapp", "--clock"},
       "--clock needs a value: --clock=YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM] (see --help)"},
      // The first fault is told.
      {{"guardapp", "--simulator=1", "--nope", "--window-size=big"}, "unknown option --nope (see --help)"},
  };
  for (const Case& c : cases) {
    std::string error;
    parseSettings(c.args, &error);
    EXPECT_EQ(error, c.error) << c.args.back();
  }
}

TEST(CommandLine, TheLastCopyOfAnOptionWins) {
  // tools/run.sh puts its own --documents first; the person's comes after.
  const std::vector<std::string> args{"guardapp", "--documents=/clone/.state/documents", "--window-size=320x480",
                                      "--documents=/home/ann/second-window"};
  EXPECT_EQ(optionValue(args, "documents"), "/home/ann/second-window");
  EXPECT_EQ(parseSettings(args).documents, "/home/ann/second-window");
  EXPECT_EQ(optionValue(args, "resources"), std::nullopt);
}

TEST(CommandLine, ThePositionIsDegreesAndAnAccuracy) {
  struct Case {
    const char* text;
    std::optional<port::PositionFix> fix;
  };
  const Case cases[] = {
      {"34.0537,-118.2428", port::PositionFix{34.0537, -118.2428, 10}},
      {"34.0537,-118.2428,45", port::PositionFix{34.0537, -118.2428, 45}},
      {"-90,180,0.5", port::PositionFix{-90, 180, 0.5}},
      {"34.05", std::nullopt},
      {"34.05,", std::nullopt},
      {"34,05,-118,24", std::nullopt},
      {"91,0", std::nullopt},
      {"0,181", std::nullopt},
      {"34,-118,0", std::nullopt},
      {"34,-118,nan", std::nullopt},
      {"34 ,-118", std::nullopt},
      {"here", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<port::PositionFix> fix = parsePosition(c.text);
    ASSERT_EQ(fix.has_value(), c.fix.has_value());
    if (!fix) continue;
    EXPECT_EQ(fix->latitude, c.fix->latitude);
    EXPECT_EQ(fix->longitude, c.fix->longitude);
    EXPECT_EQ(fix->accuracyMetres, c.fix->accuracyMetres);
  }
  std::string error;
  parseSettings({"guardapp", "--position=north"}, &error);
  EXPECT_EQ(error, "--position is not LAT,LON[,ACCURACY]: north (see --help)");
  EXPECT_EQ(parseSettings({"guardapp", "--position=34.05,-118.24,20"}).position->accuracyMetres, 20);
}

TEST(CommandLine, TheUsageListsEveryOptionWithItsVariable) {
  const std::string usage = usageText();
  ASSERT_FALSE(commandLineOptions().empty());
  for (const CommandLineOption& option : commandLineOptions()) {
    EXPECT_NE(usage.find("--" + std::string(option.name)), std::string::npos) << option.name;
    if (!option.environment.empty()) {
      EXPECT_NE(usage.find(option.environment), std::string::npos) << option.environment;
    }
  }
  EXPECT_TRUE(asksForHelp({"guardapp", "--simulator=1", "--help"}));
  EXPECT_TRUE(asksForHelp({"guardapp", "-h"}));
  EXPECT_FALSE(asksForHelp({"guardapp", "--demo-screen=help"}));
}

}  // namespace
}  // namespace desktop::testing

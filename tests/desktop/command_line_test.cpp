// guardapp's command line: every option is one of the tables' (the app's
// and the device's), taken in the form the table gives it, and the usage
// lists them all.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apps/desktop/app_options.hpp"
#include "platform/qt/settings.hpp"

namespace desktop::testing {
namespace {

// The first fault of guardapp's command line, as the program reads it.
std::string faultOf(const std::vector<std::string>& args) {
  // Both parsers write to the same string, the device's first. The app's table is handed to the
  // first parser too, so that it knows the app's options and does not call them unknown. The
  // string stays empty when neither finds a fault.
  std::string error;
  parseSettings(args, desktop_app::appOptions(), &error);
  desktop_app::parseAppCommandLine(args, &error);
  return error;
}

// The messages are compared word for word, so a change of wording in either parser has to be made
// here as well.
TEST(CommandLine, AnOptionOutsideTheTableOrOfTheWrongFormIsRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: taken
  };
  // Each list begins with the program's name, as argv does. The cases cover a flag given a value,
  // an option missing its value, a value of the wrong form, a bare dash or word, and lines that
  // are taken. In the last case --nope stands before the malformed window size, so --nope is the
  // one reported.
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
  // The last argument labels a failure; every case has at least the program's name and one option,
  // so back() is valid.
  for (const Case& c : cases) EXPECT_EQ(faultOf(c.args), c.error) << c.args.back();
  // A program with no options of its own refuses the app's.
  std::string error;
  // This overload takes no table of extra options, so the device's own table is all it knows.
  parseSettings({"guardapp-desktop-demo", "--journey-agent"}, &error);
  EXPECT_EQ(error, "unknown option --journey-agent (see --help)");
}

TEST(CommandLine, TheAppsOptionsAreRead) {
  const desktop_app::AppCommandLine line = desktop_app::parseAppCommandLine(
      {"guardapp", "--screenshot=/tmp/a.png", "--screenshot-after=250", "--screenshot-taps=menu,,2,jobCard",
       "--print-startup-marks=showevents", "--quit-after-marks", "--settings=/s.json"});
  EXPECT_EQ(line.screenshot, "/tmp/a.png");
  EXPECT_EQ(line.screenshotAfterMs, 250);
  // The list is split at commas and empty pieces are dropped: "menu,,2,jobCard" gives three taps,
  // and the 2 stays text.
  EXPECT_EQ(line.screenshotTaps, (std::vector<std::string>{"menu", "2", "jobCard"}));
  EXPECT_TRUE(line.printStartupMarks);
  EXPECT_EQ(line.marksScene, "showevents");
  EXPECT_TRUE(line.quitAfterMarks);
  EXPECT_EQ(line.settingsFile, "/s.json");

  // Without a value the option still switches the marks on and leaves the scene's name empty. The
  // optional members stay unset, which tells "not given" apart from an empty path or 0 ms.
  const desktop_app::AppCommandLine plain = desktop_app::parseAppCommandLine({"guardapp", "--print-startup-marks"});
  EXPECT_TRUE(plain.printStartupMarks);
  EXPECT_EQ(plain.marksScene, "");
  EXPECT_FALSE(plain.screenshot.has_value());
  EXPECT_FALSE(plain.screenshotAfterMs.has_value());
  EXPECT_TRUE(plain.screenshotTaps.empty());
}

TEST(CommandLine, TheLastCopyOfAnOptionWins) {
  // tools/run.sh puts its own --documents first; the person's comes after.
  const std::vector<std::string> args{"guardapp", "--documents=/clone/.state/documents", "--window-size=320x480",
                                      "--documents=/home/ann/second-window"};
  // Checked twice, in the plain lookup and in the parsed settings, so that the two cannot disagree
  // on which copy counts.
  EXPECT_EQ(optionValue(args, "documents"), "/home/ann/second-window");
  EXPECT_EQ(parseSettings(args).documents, "/home/ann/second-window");
  // An option that is not on the line gives no value at all, not an empty one.
  EXPECT_EQ(optionValue(args, "resources"), std::nullopt);
}

TEST(CommandLine, ThePositionIsDegreesAndAnAccuracy) {
  // An unset fix means that the text must be refused.
  struct Case {
    const char* text;
    std::optional<port::PositionFix> fix;
  };
  // Two numbers take an accuracy of 10 metres; a third replaces it. The limits themselves are
  // allowed, as in -90,180, while 91 and 181 are refused. The accuracy must be above zero, so 0.5
  // passes and 0 does not. A decimal comma makes four parts and is refused, as is a space after a
  // number.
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
    // Fatal on purpose: past this line a set fix means that c.fix is set too, so both can be read
    // below.
    ASSERT_EQ(fix.has_value(), c.fix.has_value());
    if (!fix) continue;
    EXPECT_EQ(fix->latitude, c.fix->latitude);
    EXPECT_EQ(fix->longitude, c.fix->longitude);
    EXPECT_EQ(fix->accuracyMetres, c.fix->accuracyMetres);
  }
  std::string error;
  parseSettings({"guardapp", "--position=north"}, &error);
  // On the command line a bad position is reported with the text as it was typed.
  EXPECT_EQ(error, "--position is not LAT,LON[,ACCURACY]: north (see --help)");
  EXPECT_EQ(parseSettings({"guardapp", "--position=34.05,-118.24,20"}).position->accuracyMetres, 20);
}

TEST(CommandLine, TheUsageListsEveryOptionWithItsVariable) {
  const std::string usage = usageText("guardapp", desktop_app::appOptions());
  // Searching backwards from position 0 can match at the very start alone, so this asks whether
  // the usage begins with the line.
  EXPECT_EQ(usage.rfind("usage: guardapp [option...]", 0), 0u);
  // The loops below check nothing when a table is empty, so both must hold something first.
  ASSERT_FALSE(deviceOptions().empty());
  ASSERT_FALSE(desktop_app::appOptions().empty());
  for (const auto table : {deviceOptions(), desktop_app::appOptions()}) {
    for (const CommandLineOption& option : table) {
      EXPECT_NE(usage.find("--" + std::string(option.name)), std::string::npos) << option.name;
      // Not every option has an environment variable; an empty name marks one without.
      if (!option.environment.empty()) {
        EXPECT_NE(usage.find(option.environment), std::string::npos) << option.environment;
      }
    }
  }
  EXPECT_TRUE(asksForHelp({"guardapp", "--simulator=1", "--help"}));
  EXPECT_TRUE(asksForHelp({"guardapp", "-h"}));
  // The word help as another option's value does not ask for the usage.
  EXPECT_FALSE(asksForHelp({"guardapp", "--demo-screen=help"}));
}

}  // namespace
}  // namespace desktop::testing

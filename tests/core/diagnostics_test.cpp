/*
 * Checks that passwords and tokens stay out of the app's diagnostic output, at three levels: the
 * text masker alone, the switchable output in front of the printer, and the whole app signing in
 * over a simulated network. The on-screen console is tested separately for wrapping, scrolling and
 * colour. The whole-app tests script the backend's answers and save a login before they start the
 * app, then advance the simulated clock so that start-up and sign-in can run.
 */
#include "core/diagnostics.hpp"

#include <gtest/gtest.h>

#include "core/secret_mask.hpp"
#include "tests/core/app_fixture.hpp"

namespace {

using nlohmann::json;

TEST(SecretMask, SecretValuesAreMaskedWhereverTheyStand) {
  struct Row {
    const char* line;
    const char* masked;
  };
  // A value is masked by the name of its key, whatever the case of the letters. The quoted values
  // hold a comma, a space and an escaped quote, none of which may end the mask early; in a query
  // the value ends at the "&". The word "password" with no value after it is left alone.
  const Row rows[] = {
      {R"(> POST /login {"username":"a@b.c","password":"p4ss, word"})",
       R"(> POST /login {"username":"a@b.c","password":"***"})"},
      {R"({"Password": "x\"y", "n": 1})", R"({"Password": "***", "n": 1})"},
      {"GET /login?username=a&password=hunter2&x=1", "GET /login?username=a&password=***&x=1"},
      {R"({"sessionToken":"r:abc","cardnum":"4242","cardcvc":"123"})",
       R"({"sessionToken":"***","cardnum":"***","cardcvc":"***"})"},
      {R"({"deviceToken":"f00d","token":"tok_visa"})", R"({"deviceToken":"***","token":"***"})"},
      {"password reset asked for a@b.c", "password reset asked for a@b.c"},
      {"nothing secret here", "nothing secret here"},
  };
  for (const Row& row : rows) EXPECT_EQ(core::maskSecretText(row.line), row.masked) << row.line;
  // Secrets passed in by value are masked in free text too, where no key announces them.
  EXPECT_EQ(core::maskSecretText("typed hunter2 twice: hunter2", {"hunter2"}), "typed *** twice: ***");
}

TEST(Diagnostics, GateOpensOnlyInDebugModeAndNeverShowsAPassword) {
  sim::SimPrinter printer;
  core::Diagnostics out(printer);
  // Nothing has set the mode yet: a fresh output prints until it is told not to.
  out.print("before the gate");
  out.setDebugMode(true);
  out.addSecret("S3cret!");
  out.print("debug S3cret!");
  // The JSON object keeps its keys sorted, so "password" comes before "user" in the expected line.
  out.myprint(json{{"user", "a"}, {"password", "S3cret!"}});
  out.myprint("plain text");
  out.setDebugMode(false);
  out.print("silent");
  out.myprint(json{{"silent", true}});
  EXPECT_EQ(printer.printed(), (std::vector<std::string>{"before the gate", "debug ***",
                                                         R"({"password":"***","user":"a"})", "plain text"}));
}

TEST(DebugConsole, LongMessagesWrapAt45AndTheConsoleScrollsByOneLine) {
  EXPECT_EQ(core::DebugConsole::wrap(std::string(45, 'a')), (std::vector<std::string>{std::string(45, 'a')}));
  EXPECT_EQ(core::DebugConsole::wrap(std::string(46, 'a')),
            (std::vector<std::string>{std::string(45, 'a'), "a"}));
  // Counted in characters, not bytes.
  std::string accents;
  // 46 characters but 92 bytes: counting bytes would give three lines rather than two.
  for (int i = 0; i < 46; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(core::DebugConsole::wrap(accents).size(), 2u);

  testing_support::Harness h;
  core::DebugConsole console(h.runtime());
  // 34 messages leave one of the console's 35 lines free. The next message wraps into 45 and 5
  // characters, 36 lines in all, so exactly one line has to go.
  for (int i = 1; i <= 34; ++i) console.write("line " + std::to_string(i));
  console.write(std::string(50, 'x'));  // lines 35 and 36: the first line scrolls away
  const std::vector<std::string> lines = console.lines();
  ASSERT_EQ(lines.size(), core::DebugConsole::kLines);
  EXPECT_EQ(lines.front(), "line 2");
  EXPECT_EQ(lines[33], std::string(45, 'x'));
  EXPECT_EQ(lines[34], "xxxxx");

  // Drawn from the top-left of the visible area, messages alternating white
  // and yellow, a message's continued lines keeping its colour.
  const auto first = std::dynamic_pointer_cast<engine::Text>(h.driver().findText("line 2"));
  const auto second = std::dynamic_pointer_cast<engine::Text>(h.driver().findText("line 3"));
  const auto continued = std::dynamic_pointer_cast<engine::Text>(h.driver().findText("xxxxx"));
  // A text that is missing or of another type gives a null pointer here, so this must stop the
  // test before the styles are read.
  ASSERT_TRUE(first && second && continued);
  EXPECT_EQ(first->style().fontSize, 12);
  EXPECT_EQ(first->contentBounds().yMin, h.runtime().stage().mapping().screenOrigin().y);
  EXPECT_NE(first->style().color, second->style().color);
  EXPECT_EQ(first->style().color, (port::Color{1, 1, 0, 1}));       // the 2nd message: yellow
  // Colours go by message and not by line: "xxxxx" is the 36th line written, which would be yellow
  // if lines were counted.
  EXPECT_EQ(continued->style().color, (port::Color{1, 1, 1, 1}));   // the 35th: white
}

// The whole app on the REST client over the simulated network, so that the
// client's own request log goes through the app's diagnostics.
struct DiagnosticOutput : ::testing::Test {
  static app_testing::AppOptionsForTest options(bool production) {
    app_testing::AppOptionsForTest o;
    o.settings = app_testing::testSettings(production);
    o.restBackend = true;
    return o;
  }
  static void serveBackend(sim::SimHttp& http) {
    // Empty lists are enough to carry start-up through to the sign-in.
    const json none = {{"results", json::array()}};
    for (const char* cls : {"questions", "catchment", "promotions", "orvikconfig"}) {
      http.respondJson("GET", std::string("/parse/classes/") + cls, 200, none);
    }
    http.respondJson("GET", "/parse/config", 200, {{"params", {{"iosversion", 1.5}}}});
    http.respondJson("POST", "/parse/login", 200, {{"objectId", "u1"}, {"UserType", "Client"},
                                                    {"sessionToken", "r:tok"}});
  }
};

TEST_F(DiagnosticOutput, PasswordNeverReachesTheOutputInDebugMode) {
  app_testing::AppRun run({}, options(false));
  serveBackend(run.h.http());
  // The password contains "&", which ends a value in a query, so a mask that stopped there would
  // leave its tail visible.
  run.saveLogin({{"username", "ann@example.test"}, {"password", "Tr0ub4dor&3"}, {"autologin", true}});
  run.app->start();
  run.app->setMydebug(false);
  run.h.advance(2000);
  run.app->myprint(run.session().login_info);

  ASSERT_NE(run.h.http().last("POST", "/parse/login"), nullptr);
  // The request itself must carry the real password; this shows that there was something to hide
  // in the log.
  EXPECT_NE(run.h.http().last("POST", "/parse/login")->request.body.find("Tr0ub4dor&3"), std::string::npos);
  const auto& printed = run.h.device().printer().printed();
  ASSERT_GT(printed.size(), 5u);
  EXPECT_EQ(printed.front(), "*** DEVELOPMENT ***");
  // Without a line about the login, the checks in the loop would pass on output that never came
  // near a secret.
  bool sawLogin = false;
  for (const std::string& line : printed) {
    // Only the first part of the password is searched for, so that a partly masked one is caught
    // as well.
    EXPECT_EQ(line.find("Tr0ub4dor"), std::string::npos) << line;
    EXPECT_EQ(line.find("r:tok"), std::string::npos) << line;
    sawLogin = sawLogin || line.find("/login") != std::string::npos;
  }
  EXPECT_TRUE(sawLogin);
}

TEST_F(DiagnosticOutput, ProductionPrintsOnlyItsFirstLine) {
  app_testing::AppRun run({}, options(true));
  serveBackend(run.h.http());
  run.saveLogin({{"username", "ann@example.test"}, {"password", "pw"}, {"autologin", true}});
  run.app->start();
  run.h.advance(2000);
  run.app->print("a line");
  run.app->myprint(json{{"a", 1}});
  // The sign-in must have taken place, or the silence checked below would prove nothing.
  ASSERT_NE(run.h.http().last("POST", "/parse/login"), nullptr);
  // rfind with position 0 matches only at the very start, so this tests that the address begins
  // with the production server's.
  EXPECT_EQ(run.h.http().last("POST", "/parse/login")->request.url.rfind("https://prod.invalid/parse", 0), 0u);
  EXPECT_EQ(run.h.device().printer().printed(), (std::vector<std::string>{"*** PRODUCTION ***"}));
  // Nobody listens to the backend's log, so it builds no lines.
  EXPECT_FALSE(run.backendConfig.logger);
}

}  // namespace

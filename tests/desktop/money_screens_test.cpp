// The money screens drawn by the desktop device with the art tool's
// resources, a scripted backend answering: the Client's payment screen with
// its receipts, the Guard's earnings with the payout set-up. Each picture
// is kept beside the other desktop screenshots, and every text on it is
// legible against what is drawn behind it.

#include <memory>
#include <string>

#include <QImage>

#include "app_on_desktop.hpp"
#include "core/app.hpp"
#include "desktop_fixture.hpp"
#include "legibility.hpp"
#include "tests/support/scripted_backend.hpp"

namespace desktop::testing {
namespace {

using nlohmann::json;

// Signs a Client or a Guard into the app on the desktop device, fades to one money screen and
// checks what is drawn there. start() scripts the backend's answers, assembles the app around them
// and waits for the user's home screen. moveTo() and expectLegible() work on the device, app and
// runtime set up by then, so start() has to come first. Each test takes everything down again at
// its end.
const std::filesystem::path kArt = ART_RESOURCE_DIR;
const std::filesystem::path kShots = DESKTOP_TESTS_OUTPUT_DIR;

// Receipts differ in kind, state and amount; card digits, date and event are the same for each.
json receipt(const char* kind, const char* state, const char* amount) {
  return {{"kind", kind},     {"state", state},         {"amountText", amount},
          {"last4", "4242"},  {"dateText", "Jan 12, 2027"}, {"event", "Event of Jan 9, 6:00 PM, 200 N Spring St"}};
}

class MoneyScreens : public ::testing::Test, protected AppOnDesktop {
 protected:
  // gtest calls this after a skipped test too, when nothing has been assembled.
  void TearDown() override { takeDown(); }

  // Signed in as `user`, on its home screen, the money functions answered.
  void start(const json& user, const std::string& home) {
    Settings settings;
    settings.resources = kArt;
    settings.isSimulator = true;
    core::AppOptions options;
    // The factory keeps its own copy of the user, so it does not depend on the caller's temporary
    // JSON.
    options.backendFactory = [user](port::Device& on, backend::BackendConfig) {
      auto fake = std::make_unique<testing_support::ScriptedBackend>(on.loop());
      for (const char* empty : {"queryObjects:questions", "queryObjects:catchment", "queryObjects:promotions"}) {
        fake->autoAnswer(empty, {{"results", json::array()}});
      }
      fake->autoAnswer("queryObjects:orvikconfig",
                       {{"results", json::array({{{"guard", true}, {"exec", true}, {"armed", true}}})}});
      fake->autoAnswer("fetchConfig", {{"params", json::object()}});
      // Signing in and fetching the current user give the same account, so the two answers cannot
      // disagree.
      fake->autoAnswer("signIn", user);
      fake->autoAnswer("fetchCurrentUser", user);
      fake->autoAnswer("callFunction:getReceipts",
                       {{"result", json::array({receipt("refund", "Refunded", "$20.00"),
                                                receipt("charge", "Charged", "$220.00")})}});
      // The week starts on Jan 4, so its total is the Jan 5 job's $165 alone; the $206.25 of Dec
      // 30 falls before it.
      fake->autoAnswer(
          "callFunction:getEarnings",
          {{"result",
            {{"jobs", json::array({{{"dateText", "Jan 5, 2027"}, {"hours", 4}, {"payText", "$165"}, {"state", "pending"}},
                                   {{"dateText", "Dec 30, 2026"}, {"hours", 5}, {"payText", "$206.25"}, {"state", "paid"}}})},
             {"weekTotalText", "$165"},
             {"weekStartText", "Jan 4, 2027"},
             {"account", "none"}}}});
      return fake;
    };
    assemble("desktop-money", settings, std::move(options));
    ASSERT_TRUE(startAndSignIn(user.value("email", ""), home));
    settle();
  }
  void moveTo(const std::string& screen) {
    // The fade starts from a task of the app's loop, which runs after this call, hence the copy of
    // the name.
    device_->loop().post([this, screen] { app_->qx().FadeOut(400, screen); });
    ASSERT_TRUE(processUntil([&] { return app_->scenes().currentName() == screen; }, 5000)) << screen;
    settle();
  }
  // The condition never holds, so events run for the full 1.5 s, well past the 400 ms fade; the
  // false result is expected.
  void settle() { processUntil([] { return false; }, 1500); }
  void expectLegible(const std::string& name) {
    const QImage image = device_->window().snapshot();
    // Saved before the texts are judged, so a failing screen leaves its picture too: "earnings"
    // becomes money_earnings.png.
    EXPECT_TRUE(image.save(QString::fromStdString((kShots / ("money_" + name + ".png")).string())));
    const std::vector<IllegibleText> found = illegibleTexts(device_->window(), runtime_->stage());
    EXPECT_TRUE(found.empty()) << name << ":\n" << describe(found);
  }
};

TEST_F(MoneyScreens, TheReceiptsAreLegible) {
  if (!std::filesystem::exists(kArt / "gfx")) GTEST_SKIP() << "the art tool's output is missing in " << kArt;
  start({{"objectId", "c1"}, {"UserType", "Client"}, {"firstName", "Ann"}, {"lastName", "Lee"},
         {"email", "ann@example.test"}, {"stripecard", "card_1"}, {"stripename", "Ann Lee"}, {"last4", "4242"},
         {"cardmonth", 12}, {"cardyear", 2030}, {"cardzip", "90012"}, {"sessionToken", "r:ann"}},
        "showevents");
  moveTo("payment");
  expectLegible("payment_receipts");
}

TEST_F(MoneyScreens, TheEarningsAreLegible) {
  if (!std::filesystem::exists(kArt / "gfx")) GTEST_SKIP() << "the art tool's output is missing in " << kArt;
  // With these three flags true the guard lands on showjobs; the onboarding test's guard, not
  // approved and without pictures, lands on thankyou.
  start({{"objectId", "g7"}, {"UserType", "Guard"}, {"firstName", "Bo"}, {"lastName", "Kim"}, {"Approved", true},
         {"answeredQuestions", true}, {"uploadedPics", true}, {"email", "bo@example.test"}, {"sessionToken", "r:bo"}},
        "showjobs");
  moveTo("earnings");
  expectLegible("earnings");
}

}  // namespace
}  // namespace desktop::testing

// The guard's onboarding screens drawn by the desktop device with the art
// tool's resources, a scripted backend answering: each screen shows more
// than a blank window, every text on it is legible against what is drawn
// behind it, and its picture is kept beside the other desktop screenshots.

#include <memory>
#include <set>
#include <string>

#include <QImage>
#include <QPixmap>
#include <QTest>

#include "core/app.hpp"
#include "app_on_desktop.hpp"
#include "desktop_fixture.hpp"
#include "legibility.hpp"
#include "tests/support/scripted_backend.hpp"

namespace desktop::testing {
namespace {

using nlohmann::json;

// Brings up a desktop device, an engine runtime and the app in one process, signs a guard in
// against scripted backend answers, then walks through five onboarding screens. Control passes
// between the test and the app through the device's loop: the test posts a move, pumps events
// until the scene's name changes, waits for the animation and grabs the window. Each grab is saved
// as a picture and sampled for colours. The app is built on the runtime and the runtime on the
// device, so they are made in that order and torn down in reverse.
const std::filesystem::path kArt = ART_RESOURCE_DIR;
const std::filesystem::path kShots = DESKTOP_TESTS_OUTPUT_DIR;

json questions() {
  return json::array({
      {{"questionNum", 1}, {"questionText", "Do you hold a current state Guard Card?"}, {"answerType", "Choice"},
       {"store", "haveGuardCard"}, {"answers", {0, 280, "Yes", "No"}}},
      {{"questionNum", 2}, {"questionText", "Do you have law enforcement or military experience?"},
       {"answerType", "Choice"}, {"store", "LawEnforcement"}, {"answers", {0, 280, "Yes", "No"}}},
  });
}

class OnboardingScreensOnTheDesktop : public ::testing::Test, protected AppOnDesktop {
 protected:
  void TearDown() override { takeDown(); }
};

TEST_F(OnboardingScreensOnTheDesktop, EachScreenIsDrawn) {
  if (!std::filesystem::exists(kArt / "gfx")) GTEST_SKIP() << "the art tool's output is missing in " << kArt;
  Settings settings;
  settings.resources = kArt;
  settings.isSimulator = true;

  const json guard = {{"objectId", "g7"},       {"UserType", "Guard"},        {"firstName", "Bo"},
                      {"lastName", "Kim"},      {"mobile", "5551234567"},     {"Approved", false},
                      {"answeredQuestions", true}, {"uploadedPics", false}, {"guardRating", 3.5},
                      {"haveGuardCard", "Yes"}, {"CPR", "Yes"},               {"sessionToken", "r:bo"}};
  core::AppOptions options;
  options.backendFactory = [&](port::Device& on, backend::BackendConfig) {
    auto fake = std::make_unique<testing_support::ScriptedBackend>(on.loop());
    fake->autoAnswer("queryObjects:questions", {{"results", questions()}});
    fake->autoAnswer("queryObjects:catchment", {{"results", json::array()}});
    fake->autoAnswer("queryObjects:promotions", {{"results", json::array()}});
    fake->autoAnswer("queryObjects:orvikconfig",
                     {{"results", json::array({{{"guard", true}, {"exec", true}, {"armed", true}}})}});
    fake->autoAnswer("fetchConfig", {{"params", json::object()}});
    fake->autoAnswer("signIn", guard);
    fake->autoAnswer("fetchCurrentUser", guard);
    return fake;
  };
  assemble("desktop-onboarding", settings, std::move(options));
  ASSERT_TRUE(startAndSignIn("bo@example.test", "thankyou"));

  for (const char* screen : {"thankyou", "guardquestions", "documents", "guardprofile", "promotions"}) {
    SCOPED_TRACE(screen);
    if (std::string(screen) != "thankyou") {
      // As the app's own moves, from a task of the app's loop (whose end
      // wakes the window's frames).
      device_->loop().postAt(device_->loop().uptimeMs(), [this, screen] { app_->qx().FadeOut(400, screen); });
      ASSERT_TRUE(processUntil([&] { return app_->scenes().currentName() == screen; }, 5000));
    }
    QTest::qWait(1500);  // the fade, and the photo directions' slide
    if (std::string(screen) == "documents") {
      // The directions over the screen, then the screen itself.
      const QImage directions = device_->window().grab().toImage();
      EXPECT_TRUE(directions.save(QString::fromStdString((kShots / "onboarding_photos.png").string())));
      const std::vector<IllegibleText> found = illegibleTexts(device_->window(), runtime_->stage());
      EXPECT_TRUE(found.empty()) << "the photo directions:\n" << describe(found);
      device_->loop().postAt(device_->loop().uptimeMs(), [this] { app_->scenes().hideOverlay(); });
      QTest::qWait(800);
    }
    const QImage image = device_->window().grab().toImage();
    const std::filesystem::path file = kShots / ("onboarding_" + std::string(screen) + ".png");
    EXPECT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 16) {
      for (int x = 0; x < image.width(); x += 16) seen.insert(image.pixel(x, y) | 0xff000000u);
    }
    EXPECT_GT(seen.size(), 4u) << "the screenshot is nearly of one colour";
    const std::vector<IllegibleText> found = illegibleTexts(device_->window(), runtime_->stage());
    EXPECT_TRUE(found.empty()) << describe(found);
  }
}

}  // namespace
}  // namespace desktop::testing

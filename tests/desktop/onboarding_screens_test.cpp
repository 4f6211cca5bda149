// The guard's onboarding screens drawn by the desktop device with the art
// tool's resources, a scripted backend answering: each screen shows more
// than a blank window, every text on it is legible against what is drawn
// behind it, and its picture is kept beside the other desktop screenshots.

#include <memory>
#include <set>
#include <string>

#include <unistd.h>

#include <QImage>
#include <QPixmap>
#include <QTest>

#include "core/app.hpp"
#include "desktop_fixture.hpp"
#include "legibility.hpp"
#include "qxlibs/content_area.hpp"
#include "screens/screen_registry.hpp"
#include "tests/support/scripted_backend.hpp"

namespace desktop::testing {
namespace {

using nlohmann::json;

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

TEST(OnboardingScreensOnTheDesktop, EachScreenIsDrawn) {
  if (!std::filesystem::exists(kArt / "gfx")) GTEST_SKIP() << "the art tool's output is missing in " << kArt;
  const std::filesystem::path temp =
      std::filesystem::temp_directory_path() / ("desktop-onboarding-" + std::to_string(::getpid()));
  std::filesystem::remove_all(temp);
  Settings settings;
  settings.resources = kArt;
  settings.documents = temp / "documents";
  settings.isSimulator = true;
  auto device = std::make_unique<DesktopDevice>(settings);
  auto runtime = std::make_unique<engine::Runtime>(*device, qx::contentAreaFor(device->screen()));
  device->setHost(runtime.get());
  device->setStage(&runtime->stage());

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
  auto app = std::make_unique<core::App>(*runtime, std::move(options));
  screens::registerScreens(*app);
  app->start();
  device->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&device->window()));
  ASSERT_TRUE(processUntil([&] { return app->scenes().currentName() == "menu"; }, 20000));

  app->gLoginUser("bo@example.test", "pw 1", [&](const backend::Result& result) {
    if (app->completeSignIn(result, std::nullopt).ok) app->gotoScene(app->routeHome(app->session().myData));
  });
  ASSERT_TRUE(processUntil([&] { return app->scenes().currentName() == "thankyou"; }, 5000));

  for (const char* screen : {"thankyou", "guardquestions", "documents", "guardprofile", "promotions"}) {
    SCOPED_TRACE(screen);
    if (std::string(screen) != "thankyou") {
      // As the app's own moves, from a task of the app's loop (whose end
      // wakes the window's frames).
      device->loop().postAt(device->loop().uptimeMs(), [&app, screen] { app->qx().FadeOut(400, screen); });
      ASSERT_TRUE(processUntil([&] { return app->scenes().currentName() == screen; }, 5000));
    }
    QTest::qWait(1500);  // the fade, and the photo directions' slide
    if (std::string(screen) == "documents") {
      // The directions over the screen, then the screen itself.
      const QImage directions = device->window().grab().toImage();
      EXPECT_TRUE(directions.save(QString::fromStdString((kShots / "onboarding_photos.png").string())));
      const std::vector<IllegibleText> found = illegibleTexts(device->window(), runtime->stage());
      EXPECT_TRUE(found.empty()) << "the photo directions:\n" << describe(found);
      device->loop().postAt(device->loop().uptimeMs(), [&app] { app->scenes().hideOverlay(); });
      QTest::qWait(800);
    }
    const QImage image = device->window().grab().toImage();
    const std::filesystem::path file = kShots / ("onboarding_" + std::string(screen) + ".png");
    EXPECT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 16) {
      for (int x = 0; x < image.width(); x += 16) seen.insert(image.pixel(x, y) | 0xff000000u);
    }
    EXPECT_GT(seen.size(), 4u) << "the screenshot is nearly of one colour";
    const std::vector<IllegibleText> found = illegibleTexts(device->window(), runtime->stage());
    EXPECT_TRUE(found.empty()) << describe(found);
  }

  app.reset();
  device->setStage(nullptr);
  runtime.reset();
  device.reset();
  QCoreApplication::processEvents();
  std::error_code ec;
  std::filesystem::remove_all(temp, ec);
}

}  // namespace
}  // namespace desktop::testing

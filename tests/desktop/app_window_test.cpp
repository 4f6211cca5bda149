// The whole app on the desktop device, as guardapp runs it, with the art
// tool's resources and a scripted backend: the splash plays the intro video
// and hands over to the welcome menu.

#include <fstream>
#include <memory>
#include <set>
#include <string>


#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPixmap>
#include <QTest>

#include "core/app.hpp"
#include "app_on_desktop.hpp"
#include "desktop_fixture.hpp"
#include "legibility.hpp"
#include "platform/qt/qt_environment.hpp"
#include "tests/support/scripted_backend.hpp"

namespace desktop::testing {
namespace {

using nlohmann::json;

const std::filesystem::path kArt = ART_RESOURCE_DIR;
const std::filesystem::path kShots = DESKTOP_TESTS_OUTPUT_DIR;

int colours(const QImage& image, int enough = 8) {
  std::set<QRgb> seen;
  const int stepX = std::max(1, image.width() / 40);
  const int stepY = std::max(1, image.height() / 40);
  for (int y = 0; y < image.height(); y += stepY) {
    for (int x = 0; x < image.width(); x += stepX) {
      seen.insert(image.pixel(x, y) | 0xff000000u);
      if (static_cast<int>(seen.size()) >= enough) return enough;
    }
  }
  return static_cast<int>(seen.size());
}

// Stands in for the welcome menu while that screen is not part of the app:
// a panel with a label, so that the hand-over can be seen.
class MenuStandIn final : public engine::Scene {
 public:
  explicit MenuStandIn(engine::Runtime& runtime) : runtime_(runtime) {}
  void create(const engine::SceneEvent&) override {
    const port::Size size = runtime_.stage().contentSize();
    panel_ = runtime_.display().newRect(20, 40, size.width - 40, size.height - 80, &view());
    panel_->setFillColor({0.2, 0.4, 0.8, 1});
  }
  bool shown = false;
  void show(const engine::SceneEvent& event) override {
    if (event.phase == engine::Phase::Did) shown = true;
  }

 private:
  engine::Runtime& runtime_;
  engine::RectPtr panel_;
};

class AppWindow : public ::testing::Test, protected AppOnDesktop {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kArt / "Lumo_intro_2.mp4")) {
      GTEST_SKIP() << "the art tool's output is missing in " << kArt << " (build the target art)";
    }
  }

  // The app in a window of `width` by `height`; `simulator` skips the intro.
  void launch(bool simulator, int width = 375, int height = 667) {
    Settings settings;
    settings.resources = kArt;
    settings.isSimulator = simulator;
    settings.windowWidth = width;
    settings.windowHeight = height;
    core::AppOptions options;
    options.backendFactory = [this](port::Device& device, backend::BackendConfig) {
      auto fake = std::make_unique<testing_support::ScriptedBackend>(device.loop());
      // The splash's five lists and the configuration.
      fake->autoAnswer("queryObjects:questions", {{"results", json::array({{{"questionNum", 1}}})}});
      fake->autoAnswer("queryObjects:catchment", {{"results", json::array({{{"top", 34.2}}})}});
      fake->autoAnswer("queryObjects:promotions", {{"results", json::array({{{"promoactive", true}}})}});
      fake->autoAnswer("queryObjects:orvikconfig",
                       {{"results", json::array({{{"guard", true}, {"exec", true}, {"armed", true}}})}});
      fake->autoAnswer("fetchConfig", {{"params", json::object()}});
      backend_ = fake.get();
      return fake;
    };
    assemble("desktop-app", settings, std::move(options));
  }

  void TearDown() override { takeDown(); }

  // Moves to `scene` from a task of the app's loop, as every move of the
  // app comes (a result, a timer, a tap): the window's frame pulse, asleep
  // on a still screen, wakes for what follows a task.
  void moveTo(const std::string& scene) {
    device_->loop().post([this, scene] { app_->scenes().gotoScene(scene); });
  }

  QImage shot(const std::string& name) {
    const QImage image = device_->window().snapshot();
    const std::filesystem::path file = kShots / name;
    EXPECT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
    return image;
  }
  // Every text of what the window shows can be read.
  void expectLegible(const std::string& name) {
    const std::vector<IllegibleText> found = illegibleTexts(device_->window(), runtime_->stage());
    EXPECT_TRUE(found.empty()) << name << ":\n" << describe(found);
  }

  testing_support::ScriptedBackend* backend_ = nullptr;  // owned by the app
};

TEST_F(AppWindow, SplashPlaysTheIntroAndHandsOverToTheMenu) {
  launch(false);  // as on a phone: the splash waits for the end of the intro
  MenuStandIn* standIn = nullptr;
  if (!app_->scenes().has("menu")) {
    app_->scenes().add("menu", [&]() {
      auto scene = std::make_unique<MenuStandIn>(*runtime_);
      standIn = scene.get();
      return scene;
    });
  }
  app_->start();
  device_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&device_->window()));
  EXPECT_EQ(app_->scenes().currentName(), "splash");

  // A second in: the five lists asked for in turn, the intro playing.
  QTest::qWait(1000);
  ASSERT_NE(backend_, nullptr);
  EXPECT_EQ(backend_->count("queryObjects:questions"), 1) << backend_->pendingNames();
  EXPECT_EQ(backend_->count("fetchConfig"), 1);
  ASSERT_NE(app_->session().splashvideo, nullptr);
  // The video's frame is in the picture, not the black of its empty widget
  // (a loaded machine may take a moment for the first frame).
  if (QMediaPlayer().isAvailable()) {
    EXPECT_TRUE(processUntil([&] { return colours(device_->window().snapshot()) > 2; }, 5000))
        << "the intro's screenshot shows no video";
  }
  const QImage intro = shot("app_window_intro.png");
  ASSERT_FALSE(intro.isNull());
  EXPECT_EQ(app_->scenes().currentName(), "splash");

  // The video over (3 s) and nobody signed in: the menu follows.
  ASSERT_TRUE(processUntil([&] { return app_->scenes().currentName() == "menu"; }, 20000))
      << "still on " << app_->scenes().currentName();
  if (standIn) {
    EXPECT_TRUE(processUntil([&] { return standIn->shown; }, 5000));
  }
  QTest::qWait(1500);  // the curtain's fade
  const QImage menu = shot("app_window_menu.png");
  if (!standIn) expectLegible("menu");
  ASSERT_FALSE(menu.isNull());
  EXPECT_GT(colours(menu), 1) << "the menu's screenshot is of one colour";
}

// A row of the window holds more than black: no band where nothing is
// drawn.
bool rowDrawn(const QImage& image, int y) {
  for (int x = 0; x < image.width(); x += 4) {
    if ((image.pixel(x, y) & 0xffffffu) != 0) return true;
  }
  return false;
}
bool bottomRowDrawn(const QImage& image) { return rowDrawn(image, image.height() - 1); }

TEST_F(AppWindow, ATallerWindowShowsTheScreensBackgroundInsteadOfBlackBands) {
  launch(true, 414, 896);
  app_->start();
  device_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&device_->window()));
  for (const char* scene : {"menu", "signin"}) {
    SCOPED_TRACE(scene);
    if (app_->scenes().currentName() != scene) moveTo(scene);
    ASSERT_TRUE(processUntil(
        [&] { return app_->scenes().currentName() == scene && !runtime_->wantsFrames(); }, 20000));
    processUntil([] { return false; }, 100);
    const QImage screen = shot(std::string("app_window_tall_") + scene + ".png");
    expectLegible(scene);
    EXPECT_TRUE(rowDrawn(screen, 0)) << "a black band at the top";
    EXPECT_TRUE(bottomRowDrawn(screen)) << "a black band at the bottom";
  }
}

TEST_F(AppWindow, RegistrationKeepsItsViewInPlaceWithoutAScreenKeyboard) {
  launch(true);
  app_->start();
  device_->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&device_->window()));
  EXPECT_FALSE(device_->screenKeyboard().present);
  ASSERT_TRUE(processUntil([&] { return app_->scenes().currentName() == "menu"; }, 20000));
  moveTo("registerclient");
  ASSERT_TRUE(processUntil(
      [&] { return app_->scenes().currentName() == "registerclient" && !runtime_->wantsFrames(); }, 10000));

  QLineEdit* email = nullptr;
  for (QLineEdit* edit : device_->window().findChildren<QLineEdit*>()) {
    if (edit->placeholderText() == QStringLiteral("Email Address") && edit->isVisible()) email = edit;
  }
  ASSERT_NE(email, nullptr);
  const QRect before = email->geometry();
  QTest::mouseClick(email, Qt::LeftButton);
  processUntil([] { return false; }, 400);  // longer than the phone's lift
  QTest::keyClicks(QApplication::focusWidget(), "ann@example.com");
  processUntil([] { return false; }, 50);

  EXPECT_EQ(app_->scenes().current()->view().y(), 0);
  EXPECT_EQ(email->geometry(), before);
  EXPECT_EQ(email->text(), QStringLiteral("ann@example.com"));
  const QImage screen = shot("app_window_registration.png");
  expectLegible("registerclient");
  EXPECT_TRUE(bottomRowDrawn(screen)) << "a black band at the bottom";
}

TEST_F(AppWindow, ASavedLoginWhosePasswordTheDesktopLacksIsNotTried) {
  launch(true);
  // A login saved on an earlier run, its password in a credential store this
  // session cannot reach (the test has no keyring).
  std::filesystem::create_directories(temp_ / "documents");
  std::ofstream(temp_ / "documents" / "settings.dat")
      << R"({"username":"ann@example.com","autologin":true})";
  app_->start();
  device_->show();
  ASSERT_TRUE(processUntil([&] { return app_->scenes().currentName() == "menu"; }, 20000));
  EXPECT_EQ(backend_->count("signIn"), 0);
}

TEST_F(AppWindow, APersonSignsInWithTheKeyboardAlone) {
  launch(true);
  app_->start();
  device_->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&device_->window()));
  ASSERT_TRUE(processUntil([&] { return app_->scenes().currentName() == "menu"; }, 20000));
  moveTo("signin");
  ASSERT_TRUE(processUntil([&] { return app_->scenes().currentName() == "signin" && !runtime_->wantsFrames(); },
                           10000));
  const auto key = [&](Qt::Key k) {
    QWidget* at = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &device_->window();
    QTest::keyClick(at, k);
    processUntil([] { return false; }, 60);
  };
  const auto type = [&](const char* text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
    processUntil([] { return false; }, 60);
  };
  // Tab to the e-mail, Return (the phone's return key) on to the password,
  // then Tab on to the header's buttons: CANCEL, DONE.
  key(Qt::Key_Tab);
  type("Ann@Example.com");
  key(Qt::Key_Return);
  EXPECT_EQ(backend_->count("signIn"), 0) << "the e-mail's return key goes on to the password";
  // The focus moves through the app's loop: typing waits for it.
  ASSERT_TRUE(processUntil(
      [] {
        const auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return field != nullptr && field->placeholderText() == QStringLiteral("Password");
      },
      5000));
  type("secret-words");
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);
  shot("app_window_signin_done_focused.png");
  key(Qt::Key_Return);
  ASSERT_TRUE(processUntil([&] { return backend_->count("signIn") == 1; }, 3000));
  EXPECT_EQ(backend_->last("signIn")->params["username"], "ann@example.com");
  EXPECT_EQ(backend_->last("signIn")->params["password"], "secret-words");
}

// guardapp's own order at the end of a run: the window lets go of the stage,
// then the app, the engine's runtime (whose stage still holds the intro's
// player) and the device go, each while the window and Qt are still there.
// A run that left the intro's player and a web page up ends without a crash.
TEST_F(AppWindow, EndsCleanlyWithTheIntrosPlayerAndAWebPageStillUp) {
  launch(false);
  app_->start();
  device_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&device_->window()));
  QTest::qWait(1000);  // the intro playing
  ASSERT_EQ(app_->scenes().currentName(), "splash");
  moveTo("outside");
  ASSERT_TRUE(processUntil([&] { return app_->scenes().currentName() == "outside"; }, 10000));
  // The page's view over the drawing, and the intro's player paused but not
  // yet let go of (it goes a second after the pause).
  const auto pageUp = [&] {
    for (QWidget* child : device_->window().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isVisible() && child->metaObject()->className() == QStringLiteral("QWebEngineView")) return true;
    }
    return false;
  };
  ASSERT_TRUE(processUntil(pageUp, 5000)) << "no web page shown on outside";
  ASSERT_NE(app_->session().splashvideo, nullptr);

  device_->setStage(nullptr);
  app_.reset();
  runtime_.reset();
  device_.reset();
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace desktop::testing

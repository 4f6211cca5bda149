/*
 * Gives the desktop tests one shared QApplication and, for each test, a device, a window and an
 * engine runtime of its own. The application is registered as a googletest environment before main
 * and lives through all tests. A test calls start() first, drives frames with pulse(), and
 * TearDown takes the parts down in the reverse order of their making. Page loads run the event
 * loop until the web view reports an end.
 */
#include "desktop_fixture.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "platform/qt/controls/placed_control.hpp"
#include "platform/qt/qt_environment.hpp"

namespace desktop::testing {
namespace {

// The one QApplication of the test run, on the offscreen platform.
class QtEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    // Qt chooses its platform plugin while QApplication is being constructed, so this must be set
    // before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareQtEnvironment();
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  // QApplication keeps references to argc and argv, so they are members that outlive it; app_ is
  // declared last and so destroyed first.
  int argc_ = 1;
  char name_[16] = "desktop_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

// Googletest takes ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

void DesktopTest::start(int windowWidth, int windowHeight, port::Size content) {
  // A parameterised test's name holds a slash: one folder per test, all of
  // it removed at the end.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '-');
  // The process id keeps test runs side by side apart. A test "Draws/3" in process 4711 gets
  // desktop-test-4711-Draws-3.
  temp_ = std::filesystem::temp_directory_path() / ("desktop-test-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(temp_);
  std::filesystem::create_directories(temp_);

  Settings settings;
  settings.windowWidth = windowWidth;
  settings.windowHeight = windowHeight;
  settings.documents = temp_ / "documents";
  settings.resources = temp_;
  device_ = std::make_unique<DesktopDevice>(settings);
  device_->window().setFramesRunning(false);
  runtime_ = std::make_unique<engine::Runtime>(*device_, content);
  device_->setStage(&runtime_->stage());
  device_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&device_->window()));
}

void DesktopTest::TearDown() {
  // The runtime was built on the device, so it goes first.
  runtime_.reset();
  device_.reset();
  QCoreApplication::processEvents();
  // With an error code, a folder that cannot be removed does not throw out of the teardown.
  std::error_code ec;
  if (!temp_.empty()) std::filesystem::remove_all(temp_, ec);
}

void DesktopTest::pulse() {
  device_->window().pulse();
  QCoreApplication::processEvents();
}

QPoint DesktopTest::toWidget(port::Point content) const {
  return device_->window().contentToWidget().map(QPointF(content.x, content.y)).toPoint();
}

QWidget* widgetOf(port::NativeControl& control) {
  auto* placed = dynamic_cast<PlacedControl*>(&control);
  return placed ? placed->widget() : nullptr;
}

PageLoad DesktopTest::loadPage(engine::WebViewNode& web, const std::filesystem::path& page) {
  PageLoad load;
  load.view = qobject_cast<QWebEngineView*>(widgetOf(web.control()));
  if (load.view == nullptr) {
    load.failure = "no web view";
    return load;
  }
  // Unset while loading; then true or false as the page ended.
  std::optional<bool> loaded;
  const QMetaObject::Connection finished =
      QObject::connect(load.view, &QWebEngineView::loadFinished, load.view, [&](bool ok) { loaded = ok; });
  const QMetaObject::Connection ended = QObject::connect(
      load.view->page(), &QWebEnginePage::renderProcessTerminated, load.view,
      [&](QWebEnginePage::RenderProcessTerminationStatus, int code) {
        load.crash = "render process ended with " + std::to_string(code);
      });
  pulse();
  web.control().loadFile(page);
  // A crash ends the wait too and leaves failure empty, so callers must look at crash before
  // taking an empty failure as success.
  if (!processUntil([&] { return loaded.has_value() || !load.crash.empty(); }, 30000)) {
    load.failure = "the page did not finish loading in 30 s";
  } else if (load.crash.empty() && !*loaded) {
    load.failure = "the page failed to load";
  }
  // The handlers refer to this frame's values: they go with it.
  QObject::disconnect(finished);
  QObject::disconnect(ended);
  return load;
}

}  // namespace desktop::testing

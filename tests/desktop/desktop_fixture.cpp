#include "desktop_fixture.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "platform/qt/qt_environment.hpp"

// The multimedia backend's sound server client and plugins, GLib,
// fontconfig and WebEngine (whose browser context lives until the process
// ends) keep allocations for the life of the process; LeakSanitizer would
// count them at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libpulse.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libsrt-gnutls.so\n"
         "leak:libfontconfig.so\n"
         "leak:libudev.so\n"
         "leak:libQt6WebEngineCore.so\n";
}

// WebEngine's Chromium frees some of its objects through a base of another
// size (its own allocator's convention); AddressSanitizer would stop the run
// when a web view is destroyed.
// Leaks are matched to the suppressions above by their whole stack: the fast
// unwinder stops at frames of libraries built without frame pointers.
extern "C" const char* __asan_default_options() {
  return "new_delete_type_mismatch=0:fast_unwind_on_malloc=0";
}

namespace desktop::testing {
namespace {

// The one QApplication of the test run, on the offscreen platform.
class QtEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareQtEnvironment();
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "desktop_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

bool processUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qWait(1);
  }
  return true;
}

void DesktopTest::start(int windowWidth, int windowHeight, port::Size content) {
  // A parameterised test's name holds a slash: one folder per test, all of
  // it removed at the end.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '-');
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
  runtime_.reset();
  device_.reset();
  QCoreApplication::processEvents();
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

}  // namespace desktop::testing

// The desktop device as the app links it, without the web engine: nothing
// of the web engine nor of OpenGL is loaded until the first web view, which
// then shows its page. (The other desktop tests link the web engine
// themselves, so this one is a program of its own.)

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QTest>

#include "platform/engine/runtime.hpp"
#include "platform/qt/desktop_device.hpp"
#include "platform/qt/controls/placed_control.hpp"
#include "platform/qt/qt_environment.hpp"
#include "tests/desktop/qt_test_process.hpp"
#include "tests/support/temp_folder.hpp"

namespace desktop::testing {
namespace {

// Whether a library whose name holds `part` is mapped into this process.
bool mapped(const std::string& part) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

constexpr const char* kPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>loading</title></head>
<body style="margin:0;background:#f00"><script>document.title = 'drawn:' + (2 + 1);</script></body></html>)";

TEST(WebPageLoadedLate, NothingOfTheWebEngineBeforeTheFirstWebView) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  prepareQtEnvironment();
  int argc = 1;
  char name[] = "desktop_late_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  testing_support::TempFolder folder;

  Settings settings;
  settings.windowWidth = 320;
  settings.windowHeight = 480;
  settings.documents = folder / "documents";
  settings.resources = folder.path();
  auto device = std::make_unique<DesktopDevice>(settings);
  device->window().setFramesRunning(false);
  auto runtime = std::make_unique<engine::Runtime>(*device, port::Size{320, 480});
  device->setStage(&runtime->stage());
  device->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&device->window()));

  EXPECT_FALSE(mapped("libQt6WebEngineCore")) << "the web engine was loaded at start";
  EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr) << "OpenGL came up at start";

  const std::filesystem::path page = folder / "page.html";
  std::ofstream(page) << kPage;
  auto web = runtime->display().newWebView(160, 240, 320, 480, &runtime->sceneLayer());
  auto* placed = dynamic_cast<PlacedControl*>(&web->control());
  ASSERT_NE(placed, nullptr);
  QWidget* view = placed->widget();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(mapped("libQt6WebEngineCore"));
  web->control().loadFile(page);
  // The page's script ran: the view's title (read through Qt's properties,
  // as this program knows nothing of the web engine's classes).
  EXPECT_TRUE(processUntil([&] { return view->property("title").toString() == "drawn:3"; }, 30000))
      << view->property("title").toString().toStdString();

  web->removeSelf();
  web.reset();
  runtime.reset();
  device.reset();
}

}  // namespace
}  // namespace desktop::testing

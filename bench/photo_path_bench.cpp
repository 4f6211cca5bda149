// The documents screens' photo path on the desktop device: a 12-megapixel
// camera picture laid on the screen turned and scaled to cover the frame,
// the frame's area drawn at the device's pixels and encoded as JPEG, from
// the picture's file to the JPEG on disk (as screens/onboarding/documents
// does it). Prints one JSON row; --rounds N.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include "platform/engine/runtime.hpp"
#include "platform/qt/desktop_device.hpp"
#include "platform/qt/qt_environment.hpp"
#include "qxlibs/content_area.hpp"
#include "screens/onboarding/photo_fit.hpp"
#include "stats.hpp"

namespace {

constexpr int kPhotoWidth = 4000;  // 12 megapixels, landscape as a camera takes it
constexpr int kPhotoHeight = 3000;
constexpr double kJpegQuality = 0.8;

// A camera-like picture: smooth light with fine noise, so that the JPEG is
// as hard to decode as a real one (a few MB).
void writeCameraPicture(const std::filesystem::path& file) {
  QImage picture(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
  std::minstd_rand noise(7);
  for (int y = 0; y < kPhotoHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < kPhotoWidth; ++x) {
      const int grain = static_cast<int>(noise() % 24);
      line[x] = qRgb((x * 200 / kPhotoWidth + grain) & 255, (y * 200 / kPhotoHeight + grain) & 255,
                     ((x + y) * 100 / kPhotoWidth + grain) & 255);
    }
  }
  if (!picture.save(QString::fromStdString(file.string()), "JPG", 92)) {
    std::fprintf(stderr, "photo_path_bench: cannot write %s\n", file.c_str());
    std::exit(1);
  }
}

bool runUntil(const bool& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 10;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  desktop::prepareQtEnvironment();
  QApplication qtApp(argc, argv);

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("photo-path-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path source = dir / "source.jpg";
  const std::filesystem::path stored = dir / "document.jpg";
  writeCameraPicture(source);

  desktop::Settings settings;  // the window's default size
  settings.documents = dir / "documents";
  settings.resources = dir;
  desktop::DesktopDevice device(settings);
  device.window().setFramesRunning(false);
  engine::Runtime runtime(device, qx::contentAreaFor(device.screen()));
  device.setStage(&runtime.stage());
  device.show();

  const port::Size content = runtime.stage().contentSize();
  const port::Size frame = screens::photoFrame(content, true);
  const screens::PhotoPlacement placement = screens::fitPhoto({kPhotoWidth, kPhotoHeight}, frame);
  const port::Point centre{content.width / 2, content.height / 2};
  const port::Rect area{centre.x - frame.width / 2, centre.y - frame.height / 2, centre.x + frame.width / 2,
                        centre.y + frame.height / 2};

  std::vector<double> samples;
  for (int round = 0; round < rounds; ++round) {
    // A new photo each round in the same file, as the camera writes it (the
    // device's picture cache reads a file written anew again).
    const std::filesystem::path camera = dir / "camera.jpg";
    std::filesystem::remove(camera);
    std::filesystem::copy_file(source, camera);
    bool done = false;
    bool ok = false;
    const auto started = std::chrono::steady_clock::now();
    auto photo = runtime.display().newImageRect(camera, kPhotoWidth, kPhotoHeight, &runtime.sceneLayer());
    photo->setPosition(centre.x, centre.y);
    photo->setRotation(placement.rotation);
    photo->setScale(placement.scale);
    device.nativeUi().captureArea(area, stored, kJpegQuality, [&](const port::CaptureResult& result) {
      ok = result.ok;
      done = true;
    });
    if (!runUntil(done) || !ok) {
      std::fprintf(stderr, "photo_path_bench: the capture failed\n");
      return 1;
    }
    samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    photo->removeSelf();
  }
  const QImage result(QString::fromStdString(stored.string()));
  nlohmann::json row = bench::row("photo path: 12 MP camera picture turned, reduced, cropped, encoded (desktop)",
                                  samples, "<= 300 ms");
  row["note"] = std::to_string(result.width()) + "x" + std::to_string(result.height()) + " JPEG";
  std::printf("%s\n", row.dump().c_str());
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}

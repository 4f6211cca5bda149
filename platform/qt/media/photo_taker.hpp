#pragma once

#include <filesystem>
#include <functional>

#include <QDialog>
#include <QImage>
#include <QPointer>

#include "platform/port/event_loop.hpp"
#include "platform/port/native_ui.hpp"

namespace desktop {

// Takes a photo for the app: from the machine's camera when it has one (a
// preview with Take and Cancel), else a picture file the user picks. Either
// way nothing blocks: the dialog is opened with open(), and the result, a
// JPEG at the destination, arrives through the loop. One photo at a time; a
// second request while one is open is answered as cancelled.
class PhotoTaker {
 public:
  // The file dialog's title, used where the machine has no camera.
  static constexpr const char* kFromFileTitle = "No camera here: choose a photo from a file";

  PhotoTaker(QWidget& window, port::EventLoop& loop) : window_(window), loop_(loop) {}
  PhotoTaker(const PhotoTaker&) = delete;
  PhotoTaker& operator=(const PhotoTaker&) = delete;
  ~PhotoTaker();

  void take(const std::filesystem::path& destination,
            std::function<void(port::CameraResult)> done);

  // The open dialog, for tests; null when none is.
  QDialog* dialog() const { return dialog_.data(); }

 private:
  void fromCamera(const std::filesystem::path& destination);
  void fromFile(const std::filesystem::path& destination);
  void finish(port::CameraResult result);

  QWidget& window_;
  port::EventLoop& loop_;
  QPointer<QDialog> dialog_;
  std::function<void(port::CameraResult)> done_;
};

// Writes `image` as a JPEG; the result tells the file and its size.
port::CameraResult saveJpeg(const QImage& image, const std::filesystem::path& destination,
                            int quality = 90);

// Writes the part of a photo file that `cut` names as a JPEG.
port::CaptureResult cutPhoto(const port::PhotoCut& cut);

}  // namespace desktop

/*
 * Obtains a photo as a JPEG file, and separately cuts and scales an existing picture. take() keeps
 * the caller's callback and opens a camera dialog when there is a video input, else a file dialog.
 * The dialogs' outcomes lead to finish(), which clears the stored dialog and callback and posts
 * the result to the event loop. The open dialog also marks the taker as busy.
 */
#include "platform/qt/media/photo_taker.hpp"

#include <algorithm>
#include <cmath>

#include <QCamera>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QStandardPaths>
#include <QTransform>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace desktop {

// A default result stands for "not taken"; the fields are filled in only once the file has been
// written. `quality` is on Qt's scale of 0 to 100.
port::CameraResult saveJpeg(const QImage& image, const std::filesystem::path& destination,
                            int quality) {
  port::CameraResult result;
  if (image.isNull()) return result;
  if (!image.save(QString::fromStdString(destination.string()), "JPG", quality)) return result;
  result.taken = true;
  result.file = destination;
  result.pixelWidth = image.width();
  result.pixelHeight = image.height();
  return result;
}

// Rotates, cuts, scales and saves, in that order. `error` says which step failed, and `ok` is set
// only after the file is written.
port::CaptureResult cutPhoto(const port::PhotoCut& cut) {
  port::CaptureResult result;
  QImage photo(QString::fromStdString(cut.source.string()));
  if (photo.isNull()) {
    result.error = "not a picture: " + cut.source.string();
    return result;
  }
  // Rotation comes first, so the area is measured in the turned picture: a 4000 by 3000 photo
  // turned by 90 degrees is cut as 3000 by 4000.
  if (cut.rotation != 0) photo = photo.transformed(QTransform().rotate(cut.rotation), Qt::SmoothTransformation);
  // Rounds outward to whole pixels: an area from 10.4 to 20.2 covers 10 to 21. Trimming it to the
  // photo matters because copy() would fill pixels beyond the edge with blank ones.
  const QRect area = QRectF(cut.area.xMin, cut.area.yMin, cut.area.width(), cut.area.height()).toAlignedRect();
  const QImage part = photo.copy(area.intersected(photo.rect()));
  if (part.isNull() || cut.pixels.width <= 0 || cut.pixels.height <= 0) {
    result.error = "nothing to cut";
    return result;
  }
  const QImage scaled = part.scaled(cut.pixels.width, cut.pixels.height, Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
  // 0.85 becomes 85, and a value above 1 is held at 100.
  const int quality = static_cast<int>(std::lround(std::clamp(cut.quality, 0.0, 1.0) * 100));
  // JPEG has no transparency, so the alpha channel is dropped before saving.
  if (!scaled.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(cut.destination.string()), "JPG",
                                                         quality)) {
    result.error = "cannot write " + cut.destination.string();
    return result;
  }
  result.ok = true;
  return result;
}

// The dialog's signals are cut before it is deleted, so closing it cannot call finish() on an
// object being destroyed. The callback of a photo still in progress is not run.
PhotoTaker::~PhotoTaker() {
  if (dialog_) {
    QObject::disconnect(dialog_.data(), nullptr, nullptr, nullptr);
    delete dialog_.data();
  }
}

void PhotoTaker::take(const std::filesystem::path& destination,
                      std::function<void(port::CameraResult)> done) {
  // One photo at a time: a call made while a dialog is open gets an empty result and leaves the
  // first one alone. It is posted, so here too the callback runs from the loop and not inside
  // take().
  if (dialog_) {
    loop_.post([done = std::move(done)] {
      if (done) done(port::CameraResult{});
    });
    return;
  }
  done_ = std::move(done);
  if (!QMediaDevices::videoInputs().isEmpty()) {
    fromCamera(destination);
  } else {
    fromFile(destination);
  }
}

void PhotoTaker::finish(port::CameraResult result) {
  // The callback and dialog are cleared before the result is posted, so the callback can call
  // take() again.
  auto done = std::move(done_);
  done_ = nullptr;
  if (dialog_) {
    QDialog* dialog = dialog_.data();
    dialog_ = nullptr;
    // Disconnected first, so that closing the dialog does not report a rejection and finish a
    // second time. Deletion is deferred because this usually runs inside a signal handler
    // belonging to the dialog or its children.
    QObject::disconnect(dialog, nullptr, nullptr, nullptr);
    dialog->deleteLater();
  }
  loop_.post([done = std::move(done), result = std::move(result)] {
    if (done) done(result);
  });
}

namespace {

QString picturesFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
  return QDir::homePath();
}

}  // namespace

void PhotoTaker::fromFile(const std::filesystem::path& destination) {
  // Without a camera the photo comes from a picture file: the title says
  // so, and the dialog opens where the person keeps pictures, no wider
  // than the app's window.
  auto* dialog = new QFileDialog(&window_, QString::fromUtf8(kFromFileTitle), picturesFolder());
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilter(QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif *.webp)"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setMinimumSize(0, 0);
  dialog->resize(window_.size());
  dialog_ = dialog;
  // `destination` is captured by value, since the handler runs after this method has returned.
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [this, destination](const QString& file) {
                     const QImage image(file);
                     // An unreadable file is flagged, which lets the caller tell it from a
                     // cancelled dialog and its empty result.
                     if (image.isNull()) {
                       port::CameraResult refused;
                       refused.notAPicture = true;
                       finish(refused);
                       return;
                     }
                     finish(saveJpeg(image, destination));
                   });
  QObject::connect(dialog, &QDialog::rejected, dialog, [this] { finish({}); });
  // open() shows the dialog and returns at once; the outcome comes only through the signals
  // connected above.
  dialog->open();
}

void PhotoTaker::fromCamera(const std::filesystem::path& destination) {
  auto* dialog = new QDialog(&window_);
  dialog->setWindowTitle(QStringLiteral("Camera"));
  // The camera, capture, session and preview are children of the dialog, so deleting it releases
  // them too.
  auto* camera = new QCamera(QMediaDevices::defaultVideoInput(), dialog);
  auto* capture = new QImageCapture(dialog);
  auto* session = new QMediaCaptureSession(dialog);
  auto* preview = new QVideoWidget(dialog);
  session->setCamera(camera);
  session->setImageCapture(capture);
  session->setVideoOutput(preview);

  auto* takeButton = new QPushButton(QStringLiteral("Take"), dialog);
  auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), dialog);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(cancelButton);
  buttons->addWidget(takeButton);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(preview, 1);
  layout->addLayout(buttons);
  dialog->resize(480, 400);

  // capture() only starts the shot; the picture or the failure comes later through one of the two
  // signals connected below.
  QObject::connect(takeButton, &QPushButton::clicked, capture, [capture] { capture->capture(); });
  QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
  QObject::connect(capture, &QImageCapture::imageCaptured, dialog,
                   [this, destination](int, const QImage& image) {
                     finish(saveJpeg(image, destination));
                   });
  QObject::connect(capture, &QImageCapture::errorOccurred, dialog,
                   [this](int, QImageCapture::Error, const QString&) { finish({}); });
  QObject::connect(dialog, &QDialog::rejected, dialog, [this] { finish({}); });
  // Stored before the dialog opens, so take() sees the taker as busy from then on and finish() has
  // a dialog to close.
  dialog_ = dialog;
  camera->start();
  dialog->open();
}

}  // namespace desktop

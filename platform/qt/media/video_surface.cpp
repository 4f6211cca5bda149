/*
 * Turns video frames into pictures on the processor and paints them, fitted and centred, on black.
 * A frame from the sink waits in pending_ until a paint or picture() calls frame(), which converts
 * it into frame_ and empties pending_, so later reads reuse the picture. Both are mutable because
 * this happens in const methods. clear() has to empty both, or the old picture could come back.
 */
#include "platform/qt/media/video_surface.hpp"

#include <algorithm>

#include <QPainter>
#include <QVideoFrame>
#include <QVideoFrameFormat>

namespace desktop {
namespace {

std::uint8_t clampByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// One pixel from limited-range BT.601 luma and chroma.
QRgb fromYuv(int y, int u, int v) {
  // Fixed point with 8 fraction bits: 298/256 stretches luma 16..235 to the full byte, and + 128
  // rounds before the shift. White (y = 235, u = v = 128) gives c = 65262 and (65262 + 128) >> 8 =
  // 255; y = 255 would give 278, which is why the results are clamped.
  const int c = (y - 16) * 298;
  const int d = u - 128;
  const int e = v - 128;
  return qRgb(clampByte((c + 409 * e + 128) >> 8), clampByte((c - 100 * d - 208 * e + 128) >> 8),
              clampByte((c + 516 * d + 128) >> 8));
}

}  // namespace

QImage videoFrameToImage(const QVideoFrame& source) {
  QVideoFrame frame = source;
  // The plane pointers read below hold only while the frame is mapped, so every path after this
  // must reach unmap().
  if (!frame.isValid() || !frame.map(QVideoFrame::ReadOnly)) return {};
  const int width = frame.width();
  const int height = frame.height();
  const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
  QImage image;
  if (const QImage::Format plain = QVideoFrameFormat::imageFormatFromPixelFormat(format);
      plain != QImage::Format_Invalid) {
    // This QImage only wraps the mapped plane; copy() takes the pixels before unmap() ends their
    // validity.
    image = QImage(frame.bits(0), width, height, frame.bytesPerLine(0), plain).copy();
  } else if (format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_YV12 ||
             format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21) {
    image = QImage(width, height, QImage::Format_RGB32);
    const bool planar = format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_YV12;
    // Which plane (planar) or which byte of a pair (interleaved) holds U.
    const bool uFirst = format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_NV12;
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* luma = frame.bits(0) + y * frame.bytesPerLine(0);
      auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
      if (planar) {
        // Chroma has half the rows and columns: luma rows 6 and 7 both read chroma row 3, and x /
        // 2 does the same across.
        const std::uint8_t* first = frame.bits(1) + (y / 2) * frame.bytesPerLine(1);
        const std::uint8_t* second = frame.bits(2) + (y / 2) * frame.bytesPerLine(2);
        const std::uint8_t* u = uFirst ? first : second;
        const std::uint8_t* v = uFirst ? second : first;
        for (int x = 0; x < width; ++x) out[x] = fromYuv(luma[x], u[x / 2], v[x / 2]);
      } else {
        const std::uint8_t* pairs = frame.bits(1) + (y / 2) * frame.bytesPerLine(1);
        for (int x = 0; x < width; ++x) {
          // Rounds down to the start of a pair: x = 4 and x = 5 both read bytes 4 and 5.
          const std::uint8_t* pair = pairs + (x / 2) * 2;
          out[x] = fromYuv(luma[x], uFirst ? pair[0] : pair[1], uFirst ? pair[1] : pair[0]);
        }
      }
    }
  }
  frame.unmap();
  return image;
}

VideoSurface::VideoSurface(QWidget* parent) : QWidget(parent) {
  // Qt no longer erases the background, so draw() must cover the whole widget, as its black fill
  // does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A frame is kept as it came (a reference, no copy) and converted when it
  // is painted: at most once a paint, however fast the frames come.
  QObject::connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
    if (!frame.isValid()) return;
    pending_ = frame;
    update();
  });
}

void VideoSurface::clear() {
  pending_ = QVideoFrame();
  frame_ = QImage();
  update();
}

const QImage& VideoSurface::frame() const {
  if (pending_.isValid()) {
    // An unsupported format leaves frame_ null, and the surface shows black; pending_ is emptied
    // all the same, so the frame is not tried again.
    frame_ = videoFrameToImage(pending_);
    pending_ = QVideoFrame();
  }
  return frame_;
}

QImage VideoSurface::picture() const {
  if (frame().isNull()) return {};
  QImage image(size(), QImage::Format_RGB32);
  QPainter painter(&image);
  draw(painter);
  return image;
}

void VideoSurface::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  draw(painter);
}

void VideoSurface::draw(QPainter& painter) const {
  painter.fillRect(rect(), Qt::black);
  // This call also brings frame_ up to date, so it must come before the uses of frame_ below.
  if (frame().isNull()) return;
  // A 1920x1080 frame on a 400x400 surface becomes 400x225, drawn from y = (400 - 225) / 2 = 87.
  const QSize fitted = frame_.size().scaled(size(), Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, frame_);
}

}  // namespace desktop

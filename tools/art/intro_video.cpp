/*
 * Renders an animated intro and pipes its raw frames into an ffmpeg process that encodes them as
 * H.264. introFrame depends on the frame number alone and keeps nothing between calls, so a single
 * frame can be drawn by itself. Both functions take the image size from the same constants, which
 * keeps the raw bytes in step with the size ffmpeg is told.
 */
#include "tools/art/intro_video.hpp"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QProcess>
#include <QRadialGradient>
#include <QStandardPaths>
#include <QStringList>

#include "tools/art/backgrounds.hpp"
#include "tools/art/canvas.hpp"
#include "tools/art/emblems.hpp"
#include "tools/art/style.hpp"

namespace art {
namespace {

constexpr qreal kWidth = 420;
constexpr qreal kHeight = 610;
constexpr int kScale = 2;

// 0 before start, 1 after end, eased in between.
qreal phase(qreal t, qreal start, qreal end) {
  // A quarter of the way gives 0.0625 * 2.5, about 0.16; halfway gives 0.5. start and end must
  // differ, or this divides by zero.
  const qreal x = std::clamp((t - start) / (end - start), 0.0, 1.0);
  return x * x * (3 - 2 * x);
}

}  // namespace

QImage introFrame(int n) {
  const qreal t = static_cast<qreal>(n) / kVideoFps;
  // Four bytes per pixel, in memory order B, G, R, unused on little-endian machines, which is the
  // "bgra" ffmpeg is given. Rows carry no padding.
  QImage image(pixelSize({kWidth, kHeight}, kScale), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  preparePainter(p, kScale);
  p.setOpacity(phase(t, 0, 0.5));
  paintSplashBackground(p, {kWidth, kHeight});
  p.setOpacity(1);
  const QPointF centre(kWidth / 2, kHeight / 2 - 40);
  // a widening halo behind the emblem
  const qreal halo = phase(t, 1.0, 2.2);
  if (halo > 0) {
    // The extra 1 keeps the radius above zero while the halo is still tiny.
    QRadialGradient g(centre, 150 * halo + 1);
    g.setColorAt(0, QColor(236, 208, 166, static_cast<int>(90 * halo)));
    g.setColorAt(1, QColor(236, 208, 166, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, 150 * halo + 1, 150 * halo + 1);
  }
  const qreal grow = 0.92 + 0.08 * phase(t, 0.3, 2.4);
  const QSizeF logo(130 * grow, 164 * grow);
  const QRectF logoBox(centre.x() - logo.width() / 2, centre.y() - logo.height() / 2, logo.width(), logo.height());
  drawLogo(p, logoBox, phase(t, 0.3, 2.1));
  // a glint passing over the emblem, on the emblem only
  const qreal glint = phase(t, 1.8, 2.4);
  if (glint > 0 && glint < 1) {
    p.save();
    p.setClipPath(logoOutline(logoBox));
    // The band crosses from 120 left of the centre to 120 right. Its transparent ends extend
    // outwards, so the rest of the box gains no light.
    QLinearGradient g(QPointF(centre.x() - 120 + 240 * glint, 0), QPointF(centre.x() - 90 + 240 * glint, 30));
    g.setColorAt(0, QColor(255, 255, 255, 0));
    g.setColorAt(0.5, QColor(255, 248, 230, 90));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.fillRect(logoBox, g);
    p.restore();
  }
  const qreal words = phase(t, 1.9, 2.7);
  if (words > 0) {
    p.setOpacity(words);
    // The line rises 8 units while it fades in.
    const QRectF line(0, centre.y() + 100 + 8 * (1 - words), kWidth, 24);
    drawCentred(p, line, "SECURITY ON DEMAND", Face::labelBold, 17, color::gold, 30);
    p.fillRect(QRectF(kWidth / 2 - 70 * words, line.bottom() + 8, 140 * words, 1), color::gold);
    drawCentred(p, line.translated(0, 30), "Licensed agents, when you need them", Face::textLight, 11,
                color::paper);
    p.setOpacity(1);
  }
  // Painting has to end before the image is returned, as p would otherwise outlive the return's
  // hand-over.
  p.end();
  return image;
}

bool writeIntroVideo(const std::filesystem::path& resources, std::string& error) {
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  if (ffmpeg.isEmpty()) {
    error = "ffmpeg not found: install it (apt-get install ffmpeg, see tools/install-qt-deps.sh) "
            "to encode the intro video";
    return false;
  }
  const QSize size = pixelSize({kWidth, kHeight}, kScale);
  const std::filesystem::path out = resources / "Lumo_intro_2.mp4";
  std::error_code ec;
  std::filesystem::create_directories(resources, ec);
  // Options before "-i" describe the raw input, those after it the output; "-" reads from stdin.
  const QStringList args = {
      "-y", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "bgra",
      "-s", QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
      "-r", QString::number(kVideoFps), "-i", "-",
      "-c:v", "libx264", "-preset", "medium", "-crf", "20", "-pix_fmt", "yuv420p",
      "-movflags", "+faststart", "-threads", "1", "-map_metadata", "-1",
      "-fflags", "+bitexact", "-flags:v", "+bitexact",
      QString::fromStdString(out.string())};
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(ffmpeg, args);
  if (!process.waitForStarted()) {
    error = "cannot start " + ffmpeg.toStdString();
    return false;
  }
  for (int n = 0; n < kVideoFrames; ++n) {
    const QImage frame = introFrame(n);
    const auto* bytes = reinterpret_cast<const char*>(frame.constBits());
    process.write(bytes, frame.sizeInBytes());
    // write only queues the data. Draining the queue per frame keeps the whole video from piling
    // up in memory.
    while (process.bytesToWrite() > 0) {
      if (!process.waitForBytesWritten(30000)) {
        error = "ffmpeg stopped taking frames";
        process.kill();
        process.waitForFinished();
        return false;
      }
    }
  }
  // Signals the end of the input; without it ffmpeg would keep waiting for frames.
  process.closeWriteChannel();
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    error = "ffmpeg failed to encode " + out.string();
    return false;
  }
  return true;
}

}  // namespace art

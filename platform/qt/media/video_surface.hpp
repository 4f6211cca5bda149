#pragma once

#include <QImage>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

namespace desktop {

// A widget that shows a player's frames, each turned into a picture on the
// processor and painted as any widget paints. Unlike Qt's video widget it
// brings up no graphics context, so that playing the intro loads no
// OpenGL (software OpenGL alone would double the app's memory on a machine
// without a graphics card).
class VideoSurface final : public QWidget {
 public:
  explicit VideoSurface(QWidget* parent = nullptr);

  // Where the player puts its frames.
  QVideoSink* videoSink() { return &sink_; }
  // The frame shown now, at its own size; null before the first.
  const QImage& frame() const;
  // The surface as it shows: the frame at its aspect, centred on black.
  QImage picture() const;
  // Forgets the frame shown (the player let go of its pipeline).
  void clear();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void draw(QPainter& painter) const;

  QVideoSink sink_;
  mutable QVideoFrame pending_;  // came since the last conversion
  mutable QImage frame_;
};

// A video frame as a picture, converted without a graphics context: the
// RGB formats as they are, the common YUV ones (planar 4:2:0, NV12 and NV21)
// with BT.601 limited-range colours. Null for another format.
QImage videoFrameToImage(const QVideoFrame& frame);

}  // namespace desktop

#pragma once

#include <functional>
#include <memory>

#include <QUrl>

#include "platform/port/native_controls.hpp"
#include "platform/qt/controls/placed_control.hpp"

class QMediaPlayer;
class QAudioOutput;

namespace desktop {

// A video file played by QMediaPlayer onto a VideoSurface. Ready comes once
// the file is loaded, Ended at its end, Failed when it cannot be played
// (also when the machine has no multimedia backend). A pause lets go of the
// player and its decoding pipeline (threads and buffers); the next play
// makes them anew and loads the file at the same place, without a second
// Ready.
class QtVideoPlayer final : public port::VideoPlayer, public PlacedControl {
 public:
  QtVideoPlayer(DeviceWindow& window, port::EventLoop& loop);
  ~QtVideoPlayer() override;

  void place(const port::NativePlacement& placement) override { applyPlacement(placement); }
  void load(const std::filesystem::path& file) override;
  void play() override;
  void pause() override;
  void setListener(std::function<void(const port::VideoEvent&)> listener) override {
    listener_ = std::move(listener);
  }
  // The frame on screen now (the widget's own grab leaves it out).
  QImage picture() const override;

 private:
  void makePlayer();
  void dropPlayer();
  void report(port::VideoEvent::Phase phase, std::string error = {});

  std::unique_ptr<QAudioOutput> audio_;
  std::unique_ptr<QMediaPlayer> player_;
  QUrl source_;        // the file loaded, kept while the pipeline is let go
  qint64 pausedAt_ = 0;
  bool released_ = false;
  bool readySent_ = false;
  bool failed_ = false;
  std::function<void(const port::VideoEvent&)> listener_;
};

}  // namespace desktop

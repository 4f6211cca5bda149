#include "platform/qt/video_player.hpp"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include "platform/qt/video_surface.hpp"

namespace desktop {

QtVideoPlayer::QtVideoPlayer(DeviceWindow& window, port::EventLoop& loop)
    : PlacedControl(window, loop, new VideoSurface()),
      audio_(std::make_unique<QAudioOutput>()),
      player_(std::make_unique<QMediaPlayer>()) {
  player_->setAudioOutput(audio_.get());
  player_->setVideoSink(static_cast<VideoSurface*>(widget())->videoSink());
  QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                   [this](QMediaPlayer::MediaStatus status) {
                     if (released_) return;  // the pipeline let go on pause: nothing to tell
                     switch (status) {
                       case QMediaPlayer::LoadedMedia:
                         if (!readySent_) {
                           readySent_ = true;
                           report(port::VideoEvent::Phase::Ready);
                         }
                         break;
                       case QMediaPlayer::EndOfMedia:
                         report(port::VideoEvent::Phase::Ended);
                         break;
                       case QMediaPlayer::InvalidMedia:
                         report(port::VideoEvent::Phase::Failed, "the file cannot be played");
                         break;
                       default:
                         break;
                     }
                   });
  QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                   [this](QMediaPlayer::Error, const QString& message) {
                     if (released_) return;
                     report(port::VideoEvent::Phase::Failed, message.toStdString());
                   });
}

QtVideoPlayer::~QtVideoPlayer() {
  QObject::disconnect(player_.get(), nullptr, nullptr, nullptr);
  player_->stop();
  player_->setVideoSink(nullptr);
}

void QtVideoPlayer::load(const std::filesystem::path& file) {
  readySent_ = false;
  failed_ = false;
  released_ = false;
  if (!player_->isAvailable()) {
    report(port::VideoEvent::Phase::Failed, "no multimedia backend on this machine");
    return;
  }
  source_ = QUrl::fromLocalFile(QString::fromStdString(file.string()));
  player_->setSource(source_);
}

QImage QtVideoPlayer::picture() const {
  const auto* surface = static_cast<const VideoSurface*>(widget());
  return surface != nullptr ? surface->picture() : QImage();
}

void QtVideoPlayer::play() {
  if (released_) {
    released_ = false;
    player_->setSource(source_);
    player_->setPosition(pausedAt_);
  }
  player_->play();
}

void QtVideoPlayer::pause() {
  // Before it is loaded the pipeline is still needed to say Ready.
  if (released_ || source_.isEmpty() || !readySent_) {
    player_->pause();
    return;
  }
  // A paused video would hold its decoder's threads and buffers for nothing
  // (the intro's stays paused on the stage for good).
  pausedAt_ = player_->position();
  player_->stop();
  player_->setSource(QUrl());
  released_ = true;
  // The last frame goes too: the video stays hidden from here on, or
  // shows its next frame once it plays again.
  if (auto* surface = static_cast<VideoSurface*>(widget())) surface->clear();
}

void QtVideoPlayer::report(port::VideoEvent::Phase phase, std::string error) {
  if (phase == port::VideoEvent::Phase::Failed) {
    if (failed_) return;  // one failure a load, however Qt reports it
    failed_ = true;
  }
  port::VideoEvent event{phase, std::move(error)};
  deliver([this, event] {
    if (listener_) listener_(event);
  });
}

}  // namespace desktop

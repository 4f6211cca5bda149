#include "platform/qt/media/video_player.hpp"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include "platform/qt/media/video_surface.hpp"

namespace desktop {
namespace {

constexpr int kReleaseAfterPauseMs = 1000;

}  // namespace

QtVideoPlayer::QtVideoPlayer(DeviceWindow& window, port::EventLoop& loop)
    : PlacedControl(window, loop, new VideoSurface()) {
  makePlayer();
}

QtVideoPlayer::~QtVideoPlayer() { dropPlayer(); }

void QtVideoPlayer::makePlayer() {
  audio_ = std::make_unique<QAudioOutput>();
  player_ = std::make_unique<QMediaPlayer>();
  player_->setAudioOutput(audio_.get());
  player_->setVideoSink(static_cast<VideoSurface*>(widget())->videoSink());
  QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                   [this](QMediaPlayer::MediaStatus status) {
                     if (released_) return;  // let go of on pause: nothing to tell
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

void QtVideoPlayer::dropPlayer() {
  if (!player_) return;
  QObject::disconnect(player_.get(), nullptr, nullptr, nullptr);
  player_.reset();
  audio_.reset();
}

void QtVideoPlayer::load(const std::filesystem::path& file) {
  readySent_ = false;
  failed_ = false;
  released_ = false;
  if (!player_) makePlayer();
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
    if (!player_) {
      makePlayer();
      player_->setSource(source_);
      player_->setPosition(pausedAt_);
    }
  }
  player_->play();
}

void QtVideoPlayer::pause() {
  if (released_) return;
  // Before it is loaded the pipeline is still needed to say Ready.
  if (source_.isEmpty() || !readySent_) {
    player_->pause();
    return;
  }
  // A paused video would hold its decoder's threads and buffers for nothing
  // (the intro's stays paused on the stage for good): the player goes, and
  // the next play makes it anew at the same place. It pauses first and goes
  // a while later: taken apart while it plays (or stopped), the pipeline
  // first waits to settle in its paused state, which needs this very thread
  // to take a frame, so the app would stand still for a third of a second.
  pausedAt_ = player_->position();
  player_->pause();
  released_ = true;
  QTimer::singleShot(kReleaseAfterPauseMs, player_.get(), [this] {
    if (released_) dropPlayer();
  });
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

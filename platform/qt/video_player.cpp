#include "platform/qt/video_player.hpp"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

namespace desktop {

QtVideoPlayer::QtVideoPlayer(DeviceWindow& window, port::EventLoop& loop)
    : PlacedControl(window, loop, new QVideoWidget()),
      audio_(std::make_unique<QAudioOutput>()),
      player_(std::make_unique<QMediaPlayer>()) {
  player_->setAudioOutput(audio_.get());
  auto* view = static_cast<QVideoWidget*>(widget());
  player_->setVideoOutput(view);
  // Keeping the frame costs a reference, not a copy; it is converted only
  // when a screenshot asks for it.
  QObject::connect(view->videoSink(), &QVideoSink::videoFrameChanged, player_.get(),
                   [this](const QVideoFrame& frame) { shown_ = frame; });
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
  player_->setVideoOutput(nullptr);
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
  QWidget* view = widget();
  if (view == nullptr || !shown_.isValid()) return {};
  // As the widget shows it: the whole frame, at its aspect, centred on black.
  QImage image(view->size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  const QImage frame = shown_.toImage();
  if (!frame.isNull()) {
    const QSize fitted = frame.size().scaled(view->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((view->width() - fitted.width()) / 2, (view->height() - fitted.height()) / 2),
                       fitted);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame);
  }
  return image;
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

/*
 * Answers single position requests, from the position given at construction or else from the
 * system's positioning source. Callers of the source queue in waiting_, and one update or error
 * passes through answer() to all of them. A non-null source_ means a reading is under way; owner_
 * owns it. Callbacks run from the loop, and the weak reference to alive_ drops them once this
 * object is gone.
 */
#include "platform/qt/services/desktop_position.hpp"

#include <utility>

#include <QGeoPositionInfoSource>
#include <QObject>

namespace desktop {
namespace {

constexpr port::Millis kGivenDelayMs = 300;  // a given position still comes a moment later, as a fix does

port::PositionFailure failureOf(QGeoPositionInfoSource::Error error) {
  switch (error) {
    case QGeoPositionInfoSource::AccessError:
      return port::PositionFailure::Denied;
    case QGeoPositionInfoSource::UpdateTimeoutError:
      return port::PositionFailure::TimedOut;
    default:
      return port::PositionFailure::Unavailable;
  }
}

}  // namespace

DesktopPosition::DesktopPosition(port::EventLoop& loop, std::optional<port::PositionFix> given)
    : loop_(loop), given_(given), alive_(std::make_shared<bool>(true)) {}

DesktopPosition::~DesktopPosition() = default;

void DesktopPosition::readOnce(port::Millis timeoutMs, std::function<void(const port::PositionReading&)> done) {
  std::weak_ptr<bool> alive = alive_;
  if (given_) {
    const port::PositionReading reading{port::PositionFailure::None, *given_};
    loop_.postAt(loop_.uptimeMs() + kGivenDelayMs, [alive, reading, done = std::move(done)] {
      if (!alive.expired() && done) done(reading);
    });
    return;
  }
  // Queued before the check, so a caller arriving during a reading joins it; the timeout of the
  // caller that started the reading then holds for both.
  waiting_.push_back(std::move(done));
  if (source_ != nullptr) return;  // one reading of the service answers every caller waiting
  owner_ = std::make_unique<QObject>();
  source_ = QGeoPositionInfoSource::createDefaultSource(owner_.get());
  if (source_ == nullptr) {
    // source_ stays null here, so a later call tries to create a source again.
    owner_.reset();
    loop_.post([this, alive] {
      if (!alive.expired()) answer({port::PositionFailure::Unavailable, {}});
    });
    return;
  }
  QObject::connect(source_, &QGeoPositionInfoSource::positionUpdated, owner_.get(),
                   [this](const QGeoPositionInfo& info) {
                     const QGeoCoordinate at = info.coordinate();
                     port::PositionReading reading{port::PositionFailure::Unavailable, {}};
                     // A position without a horizontal accuracy counts as Unavailable, as an
                     // invalid coordinate does, so a successful reading has its accuracy filled
                     // in.
                     if (at.isValid() && info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy)) {
                       reading = {port::PositionFailure::None,
                                  {at.latitude(), at.longitude(),
                                   info.attribute(QGeoPositionInfo::HorizontalAccuracy)}};
                     }
                     answer(reading);
                   });
  QObject::connect(source_, &QGeoPositionInfoSource::errorOccurred, owner_.get(),
                   [this](QGeoPositionInfoSource::Error error) { answer({failureOf(error), {}}); });
  source_->requestUpdate(static_cast<int>(timeoutMs));
}

void DesktopPosition::answer(const port::PositionReading& reading) {
  // Let the source go on the loop, not inside its own signal.
  std::vector<std::function<void(const port::PositionReading&)>> waiting = std::move(waiting_);
  waiting_.clear();
  // Reset before the callbacks run: a callback that calls readOnce() again starts a new reading
  // and doesn't join this finished one.
  source_ = nullptr;
  // Shared ownership lets the task be copied; the source is deleted with the last copy, even when
  // the callbacks are dropped. After a failed creation the pointer is simply null.
  std::shared_ptr<QObject> owner(owner_.release());
  std::weak_ptr<bool> alive = alive_;
  loop_.post([alive, reading, owner, waiting = std::move(waiting)] {
    if (alive.expired()) return;
    for (const auto& done : waiting) {
      if (done) done(reading);
    }
  });
}

}  // namespace desktop

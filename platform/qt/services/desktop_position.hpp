#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/port/event_loop.hpp"
#include "platform/port/position.hpp"

class QGeoPositionInfoSource;
class QObject;

namespace desktop {

// The desktop's position: the one a development run was given
// (--position), else one reading of the system's positioning service
// through Qt Positioning (on Linux the GeoClue service, when it runs and
// lets the app see it). Without either a reading answers "unavailable".
// The service is asked only when the app reads, and dropped after.
class DesktopPosition final : public port::PositionSource {
 public:
  DesktopPosition(port::EventLoop& loop, std::optional<port::PositionFix> given);
  ~DesktopPosition() override;
  DesktopPosition(const DesktopPosition&) = delete;
  DesktopPosition& operator=(const DesktopPosition&) = delete;

  void readOnce(port::Millis timeoutMs, std::function<void(const port::PositionReading&)> done) override;

 private:
  void answer(const port::PositionReading& reading);

  port::EventLoop& loop_;
  std::optional<port::PositionFix> given_;
  std::shared_ptr<bool> alive_;
  std::unique_ptr<QObject> owner_;  // the system's source while a reading runs
  QGeoPositionInfoSource* source_ = nullptr;
  std::vector<std::function<void(const port::PositionReading&)>> waiting_;
};

}  // namespace desktop

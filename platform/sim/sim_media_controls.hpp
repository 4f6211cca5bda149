#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/port/native_controls.hpp"
#include "platform/sim/sim_control.hpp"

namespace sim {

class SimWebView final : public port::WebView, public SimControl {
 public:
  explicit SimWebView(const std::shared_ptr<ControlRegistry>& registry)
      : SimControl(ControlKind::WebView, registry) {}

  void place(const port::NativePlacement& placement) override { recordPlacement(placement); }
  void loadFile(const std::filesystem::path& file) override { loaded_.push_back(file); }

  // Every file loaded, in order; the last is shown.
  const std::vector<std::filesystem::path>& loadedFiles() const { return loaded_; }
  std::filesystem::path currentFile() const { return loaded_.empty() ? std::filesystem::path{} : loaded_.back(); }

 protected:
  std::string details() const override;

 private:
  std::vector<std::filesystem::path> loaded_;
};

// Loading posts Ready when the file exists, Failed otherwise. While it plays,
// a video ends after the registry's auto-end time of playing (if set), or
// when the test ends or fails it; those two deliver their event at once.
class SimVideoPlayer final : public port::VideoPlayer, public SimControl {
 public:
  enum class State { Empty, Loaded, Playing, Paused, Ended, Failed };

  explicit SimVideoPlayer(const std::shared_ptr<ControlRegistry>& registry)
      : SimControl(ControlKind::VideoPlayer, registry) {}
  ~SimVideoPlayer() override;

  void place(const port::NativePlacement& placement) override { recordPlacement(placement); }
  void load(const std::filesystem::path& file) override;
  void play() override;
  void pause() override;
  void setListener(std::function<void(const port::VideoEvent&)> listener) override {
    listener_ = std::move(listener);
  }

  State state() const { return state_; }
  bool isPlaying() const { return state_ == State::Playing; }
  const std::filesystem::path& file() const { return file_; }
  // Time spent playing since the last load.
  port::Millis playedMs() const;

  // The video reaches its end / breaks off with an error; false unless it
  // was loaded and not already over.
  bool finish();
  bool fail(const std::string& message);

 protected:
  std::string details() const override;

 private:
  void stopCountdown();
  void deliver(const port::VideoEvent& event);  // may destroy this
  void post(port::VideoEvent event);

  State state_ = State::Empty;
  std::filesystem::path file_;
  std::function<void(const port::VideoEvent&)> listener_;
  port::Millis playedBefore_ = 0;  // played up to the last pause
  port::Millis playingSince_ = 0;
  port::TaskId autoEnd_ = 0;
  std::uint64_t generation_ = 0;   // bumps at each load, so stale answers are dropped
};

class SimMapView final : public port::MapView, public SimControl {
 public:
  struct Marker {
    double latitude = 0;
    double longitude = 0;
    std::string title;
    std::string subtitle;
  };

  explicit SimMapView(const std::shared_ptr<ControlRegistry>& registry)
      : SimControl(ControlKind::MapView, registry) {}

  void place(const port::NativePlacement& placement) override { recordPlacement(placement); }
  void setCenter(double latitude, double longitude, bool animated) override;
  void addMarker(double latitude, double longitude, const std::string& title,
                 const std::string& subtitle) override;
  void removeAllMarkers() override { markers_.clear(); }

  bool hasCenter() const { return hasCenter_; }
  double centerLatitude() const { return latitude_; }
  double centerLongitude() const { return longitude_; }
  bool lastMoveAnimated() const { return animated_; }
  const std::vector<Marker>& markers() const { return markers_; }

 protected:
  std::string details() const override;

 private:
  bool hasCenter_ = false;
  double latitude_ = 0;
  double longitude_ = 0;
  bool animated_ = false;
  std::vector<Marker> markers_;
};

}  // namespace sim

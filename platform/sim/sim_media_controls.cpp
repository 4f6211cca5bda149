/*
 * Keeps web view, video player and map view state in memory, so tests can read it without real
 * playback or drawing. The video player is the only one that works over time: load() posts its
 * answer to the loop, play() may schedule an automatic end there, and finish() or fail() closes
 * playback and calls the listener directly. Loop tasks find the player again through the shared
 * registry by serial, so a task that outlives its control does nothing.
 */
#include "platform/sim/sim_media_controls.hpp"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace sim {
namespace {

const char* stateName(SimVideoPlayer::State state) {
  switch (state) {
    case SimVideoPlayer::State::Empty: return "empty";
    case SimVideoPlayer::State::Loaded: return "loaded";
    case SimVideoPlayer::State::Playing: return "playing";
    case SimVideoPlayer::State::Paused: return "paused";
    case SimVideoPlayer::State::Ended: return "ended";
    case SimVideoPlayer::State::Failed: return "failed";
  }
  return "?";
}

}  // namespace

std::string SimWebView::details() const {
  return loaded_.empty() ? "empty" : "file=\"" + currentFile().filename().string() + "\"";
}

SimVideoPlayer::~SimVideoPlayer() { stopCountdown(); }

void SimVideoPlayer::stopCountdown() {
  // An id of 0 means no countdown is scheduled.
  if (autoEnd_ == 0) return;
  if (const auto shared = registry()) shared->loop.cancel(autoEnd_);
  autoEnd_ = 0;
}

port::Millis SimVideoPlayer::playedMs() const {
  // Outside Playing the total is already folded into playedBefore_. That is why pause(), finish()
  // and fail() call this before they change state_; the other way round, the current stretch would
  // be lost.
  if (state_ != State::Playing) return playedBefore_;
  const auto shared = registry();
  return playedBefore_ + (shared ? shared->loop.uptimeMs() - playingSince_ : 0);
}

void SimVideoPlayer::deliver(const port::VideoEvent& event) {
  if (!listener_) return;
  // Calls a copy, because the listener may replace itself or destroy this player while it runs. No
  // member may be touched after the call.
  const auto listener = listener_;
  listener(event);
}

// Answers the app later, unless the video was loaded anew meanwhile.
void SimVideoPlayer::post(port::VideoEvent event) {
  const auto shared = registry();
  if (!shared) return;
  // The task holds a serial and a generation instead of a pointer to the player. If file A is
  // loaded as generation 1 and B as 2 before the loop runs, A's answer finds 2 and is dropped.
  shared->loop.post([weak = std::weak_ptr<ControlRegistry>(shared), serial = serial(),
                     generation = generation_, event = std::move(event)] {
    const auto live = weak.lock();
    if (!live) return;
    auto* player = dynamic_cast<SimVideoPlayer*>(live->find(serial));
    if (player != nullptr && player->generation_ == generation) player->deliver(event);
  });
}

void SimVideoPlayer::load(const std::filesystem::path& file) {
  // The countdown task does not check the generation, so the old one has to be cancelled here.
  stopCountdown();
  ++generation_;
  file_ = file;
  playedBefore_ = 0;
  std::error_code error;
  // With the error code overload, a path that cannot be examined ends up as Failed instead of
  // throwing.
  if (std::filesystem::is_regular_file(file, error)) {
    state_ = State::Loaded;
    post({port::VideoEvent::Phase::Ready, {}});
  } else {
    state_ = State::Failed;
    post({port::VideoEvent::Phase::Failed, "cannot open " + file.string()});
  }
}

void SimVideoPlayer::play() {
  // An ended or failed video needs a new load() before it can play again.
  if (state_ != State::Loaded && state_ != State::Paused) return;
  const auto shared = registry();
  if (!shared) return;
  state_ = State::Playing;
  playingSince_ = shared->loop.uptimeMs();
  if (shared->videoAutoEndMs <= 0) return;
  // With an auto-end of 5000 ms and 2000 ms played before a pause, 3000 ms are left. If the limit
  // was lowered below the time already played, the result is 0 and the end falls due now.
  const port::Millis left = std::max<port::Millis>(shared->videoAutoEndMs - playedBefore_, 0);
  autoEnd_ = shared->loop.postAt(
      playingSince_ + left, [weak = std::weak_ptr<ControlRegistry>(shared), serial = serial()] {
        const auto live = weak.lock();
        if (!live) return;
        if (auto* player = dynamic_cast<SimVideoPlayer*>(live->find(serial))) {
          // This task is already running, so its id is cleared before finish() would try to cancel
          // it.
          player->autoEnd_ = 0;
          player->finish();
        }
      });
}

void SimVideoPlayer::pause() {
  if (state_ != State::Playing) return;
  playedBefore_ = playedMs();
  state_ = State::Paused;
  stopCountdown();
}

bool SimVideoPlayer::finish() {
  if (state_ != State::Loaded && state_ != State::Playing && state_ != State::Paused) return false;
  playedBefore_ = playedMs();
  stopCountdown();
  state_ = State::Ended;
  // The state is final before the listener hears of it, so it may call load() from there. Only the
  // return may follow, since the player may be gone.
  deliver({port::VideoEvent::Phase::Ended, {}});
  return true;
}

bool SimVideoPlayer::fail(const std::string& message) {
  if (state_ != State::Loaded && state_ != State::Playing && state_ != State::Paused) return false;
  playedBefore_ = playedMs();
  stopCountdown();
  state_ = State::Failed;
  deliver({port::VideoEvent::Phase::Failed, message});
  return true;
}

std::string SimVideoPlayer::details() const {
  std::string line = std::string(stateName(state_));
  if (!file_.empty()) line += " file=\"" + file_.filename().string() + "\"";
  return line;
}

void SimMapView::setCenter(double latitude, double longitude, bool animated) {
  hasCenter_ = true;
  latitude_ = latitude;
  longitude_ = longitude;
  animated_ = animated;
}

void SimMapView::addMarker(double latitude, double longitude, const std::string& title,
                           const std::string& subtitle) {
  markers_.push_back({latitude, longitude, title, subtitle});
}

std::string SimMapView::details() const {
  char line[120];
  if (hasCenter_) {
    // snprintf cuts a line that would not fit the buffer instead of writing past it.
    std::snprintf(line, sizeof line, "centre=(%.6f,%.6f) markers=%zu", latitude_, longitude_,
                  markers_.size());
  } else {
    std::snprintf(line, sizeof line, "markers=%zu", markers_.size());
  }
  return line;
}

}  // namespace sim

/*
 * Builds the simulated device from its configuration and connects its services to the app's host.
 * Frames, pushes, touches, the back key and lifecycle events all pass through host_, and are
 * dropped while it is null. The constructor makes the folders and the first pixel density, which
 * is worked out again whenever the screen or content size changes.
 */
#include "platform/sim/sim_device.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/engine/stage.hpp"

namespace sim {
namespace {

// Makes a calendar of its own because loop_, which needs this value, is initialised before
// calendar_.
double startWallClock(const SimConfig& config) {
  return static_cast<double>(zones::ZoneCalendar(config.timeZone).fromLocalFields(config.startLocal));
}

// A new empty folder under the system's temporary folder.
std::filesystem::path freshFolder() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  // mkdtemp replaces the X's in place, so `pattern` must be writable and afterwards holds the real
  // folder name.
  std::string pattern = (base / "simdevice-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "sim::SimDevice: cannot make a folder under %s\n", base.c_str());
    std::abort();
  }
  return pattern;
}

// An existing folder is fine, and a failure is not reported here: the path comes back either way.
std::filesystem::path makeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

}  // namespace

// The members read config_, not the parameter, which has been moved from by then. They are
// initialised in the order the class declares them, so config_ must stay first and loop_ ahead of
// the services that take it.
SimDevice::SimDevice(SimConfig config)
    : config_(std::move(config)),
      root_(config_.root.empty() ? freshFolder() : makeFolder(config_.root)),
      removeRoot_(config_.root.empty() && !config_.keepRoot),
      loop_(config_.realTime ? SimLoop::Mode::RealTime : SimLoop::Mode::Virtual,
            startWallClock(config_)),
      calendar_(config_.timeZone),
      nativeUi_(loop_),
      http_(loop_),
      push_(loop_, [this](const port::PushEvent& event) {
        if (host_ != nullptr) host_->onPush(event);
      }),
      geocoder_(loop_),
      position_(loop_),
      info_{config_.platformName, config_.deviceName, config_.architecture, config_.isSimulator,
            config_.installationId},
      screen_(config_.screen),
      launchArguments_(config_.launchArguments) {
  directories_.documents = makeFolder(root_ / "documents");
  directories_.temporary = makeFolder(root_ / "tmp");
  directories_.resources =
      config_.resources.empty() ? makeFolder(root_ / "resources") : config_.resources;
  printer_.setEcho(config_.echoPrints);
  loop_.setFrameSink([this] {
    if (host_ != nullptr) host_->onFrame();
  });
  updatePixelDensity();
}

SimDevice::~SimDevice() {
  // The sink captures `this`, so it is detached before anything is torn down.
  loop_.setFrameSink(nullptr);
  if (removeRoot_) {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
}

port::HttpClient& SimDevice::http() {
  if (httpOverride_ != nullptr) return *httpOverride_;
  return http_;
}

void SimDevice::setLocalTime(const port::DateFields& local) {
  loop_.setWallClock(static_cast<double>(calendar_.fromLocalFields(local)));
}

void SimDevice::setScreen(port::ScreenPixels screen) {
  screen_ = screen;
  updatePixelDensity();
}

void SimDevice::setContentSize(port::Size contentSize) {
  contentSize_ = contentSize;
  updatePixelDensity();
}

// Depends on both sizes, so each setter calls it. The default 640 x 1136 screen over 320 x 568
// content has a ratio of 2 both ways.
void SimDevice::updatePixelDensity() {
  nativeUi_.setPixelsPerUnit(engine::ContentMapping{contentSize_, screen_}.pixelsPerUnit());
}

void SimDevice::touch(const port::RawTouch& touch) {
  if (host_ != nullptr) host_->onTouch(touch);
}

void SimDevice::pressBack() {
  if (host_ != nullptr) host_->onBack();
}

void SimDevice::deliver(port::LifecycleEvent event) {
  if (host_ != nullptr) host_->onLifecycle(event);
}

}  // namespace sim

/*
 * Assembles the desktop device from its settings, connects its parts and takes them down in order.
 * Members are built in the order they are declared, and later ones rely on earlier ones: the fonts
 * serve the measurer and the renderer, the renderer serves the window, and the loop serves much of
 * the rest. Push and lifecycle events reach the app through the host, which is set after
 * construction.
 */
#include "platform/qt/desktop_device.hpp"

#include <filesystem>
#include <fstream>

#include <QSysInfo>
#include <QUuid>

#include "platform/qt/services/app_directories.hpp"

namespace desktop {
namespace {

// One id per installation of the app, made once and kept beside its
// documents, as a phone keeps its app's installation id.
std::string keptInstallationId(const std::filesystem::path& documents) {
  const std::filesystem::path file = documents / "installation-id";
  std::string id;
  // Only a word of 36 characters, the length of a UUID with its hyphens, is accepted; a missing,
  // empty or shortened file leads to a new id.
  if (std::ifstream in(file); in >> id && id.size() == 36) return id;
  id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
  std::error_code ignored;
  std::filesystem::create_directories(documents, ignored);
  std::ofstream(file) << id << '\n';
  return id;
}

}  // namespace


DesktopDevice::DesktopDevice(Settings settings)
    : settings_(std::move(settings)),
      fonts_(settings_.resources),
      measurer_(fonts_),
      renderer_(fonts_, images_),
      window_(std::make_unique<DeviceWindow>(settings_.windowWidth, settings_.windowHeight,
                                             renderer_)),
      nativeUi_(std::make_unique<QtNativeUi>(*window_, loop_, fonts_)),
      http_(loop_),
      directories_(appDirectories(settings_)),
      credentials_(settings_.insecureCredentialFallback),
      push_(loop_, directories_.documents, settings_.pushRelayUrl,
            [this](const port::PushEvent& event) {
              // The host is looked up when an event arrives; with none set, the event is dropped.
              if (host_ != nullptr) host_->onPush(event);
            }),
      geocoder_(http_, settings_.geocoderUrl, "guardapp-desktop/1.0"),
      position_(loop_, settings_.position) {
  if (!settings_.timeZone.empty()) calendar_.setZone(settings_.timeZone);
  if (settings_.clockStart) loop_.pinWallClock(static_cast<double>(*settings_.clockStart));
  info_.platformName = "linux";
  info_.deviceName = QSysInfo::machineHostName().toStdString();
  info_.architecture = QSysInfo::currentCpuArchitecture().toStdString();
  info_.isSimulator = settings_.isSimulator;
  info_.installationId = keptInstallationId(directories_.documents);
  // The native interface is built before the HTTP client, so the client is handed over here, once
  // both exist.
  nativeUi_->useMapTiles(http_, settings_.mapTiles, directories_.temporary / "map-tiles");
  // The desktop shows the app's badge in the window's title.
  push_.setBadgeListener([this](int badge) { window_->showBadge(badge); });
  // The callback holds this device, which is why the destructor clears it before the window goes.
  loop_.setAfterTasks([this] {
    if (window_) window_->wake();
  });
}

DesktopDevice::~DesktopDevice() {
  // Controls and alerts go before the window that holds their widgets.
  loop_.setAfterTasks(nullptr);
  window_->setHost(nullptr);
  window_->setStage(nullptr);
  // Left to member order, http_ would be destroyed before the native interface, which keeps a
  // pointer to it.
  nativeUi_.reset();
  window_.reset();
}

void DesktopDevice::setHost(port::DeviceHost* host) {
  host_ = host;
  window_->setHost(host);
}

void DesktopDevice::show() {
  window_->show();
  if (started_) return;
  started_ = true;
  // Start is sent once, however often the window is shown, and goes to the host set when the task
  // runs.
  loop_.post([this] {
    if (host_ != nullptr) host_->onLifecycle(port::LifecycleEvent::Start);
  });
}

}  // namespace desktop

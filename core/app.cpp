#include "core/app.hpp"

#include "backend/parse_rest_client.hpp"
#include "core/screen_registry.hpp"

namespace core {

std::unique_ptr<backend::BackendService> makeRestBackend(port::Device& device, backend::BackendConfig config) {
  return std::make_unique<backend::ParseRestClient>(device.http(), device.loop(), device.directories(),
                                                    std::move(config));
}

App::App(engine::Runtime& runtime, AppOptions options)
    : runtime_(runtime),
      device_(runtime.device()),
      options_(std::move(options)),
      diagnostics_(device_.printer()) {
  registerScreens(*this);
}

App::~App() {
  runtime_.setLifecycleListener(nullptr);
  runtime_.setPushListener(nullptr);
  lifetime_.end();
}

void App::start() {
  if (started_) return;
  started_ = true;

  // 1. The mode, the version and the diagnostics: the mode's line goes out
  //    in both modes, then print is gated.
  diagnostics_.announce(productionMode());
  diagnostics_.setDebugMode(debugMode());

  // 2. No status bar.
  device_.nativeUi().setStatusBarVisible(false);

  // 3. The UI kit, with its nine image sheets.
  qx_ = std::make_unique<qx::QX>(runtime_, [this](std::string_view line) { print(line); });

  // 4. The backend of the mode, logging through the gated print; in
  //    production the gate is shut, so the backend gets no logger and
  //    builds no log lines.
  backend::Logger backendLog;
  if (debugMode()) backendLog = [this](std::string_view line) { print(line); };
  backend_ = options_.backendFactory(device_, backendConfigFor(options_.settings, std::move(backendLog)));

  // 5. The app's sound mixes with other audio.
  device_.nativeUi().setAmbientAudio();

  // 6. The shared state, and the parts that work on it.
  session_ = std::make_unique<Session>();
  if (options_.sideMenu) sideMenu_ = options_.sideMenu(*this);
  if (options_.notifications) notifications_ = options_.notifications(*this);

  // 7. The wait overlay (hidden) and the curtain (opaque): the app starts black.
  qx_->Init();

  // 8. The splash screen takes over.
  gotoScene("splash");

  // 9. A notification that launched the app is handled now.
  handleLaunchNotification();

  // 10. Notifications and lifecycle events from here on.
  runtime_.setPushListener(lifetime_.guard([this](const port::PushEvent& event) {
    if (notifications_) notifications_->onNotification(event);
  }));
  runtime_.setLifecycleListener(lifetime_.guard([this](port::LifecycleEvent event) { onSystemEvent(event); }));
}

void App::handleLaunchNotification() {
  const nlohmann::json arguments = device_.launchArguments();
  if (!notifications_ || !arguments.is_object()) return;
  const auto payload = arguments.find("notification");
  if (payload == arguments.end() || payload->is_null()) return;
  port::PushEvent event;
  event.type = port::PushEvent::Type::Remote;
  event.payload = *payload;
  notifications_->onNotification(event);
}

void App::setMydebug(bool on) {
  if (on == diagnostics_.mydebug()) return;
  diagnostics_.setConsole(on ? std::make_unique<DebugConsole>(runtime_) : nullptr);
}

void App::gotoScene(const std::string& name) {
  if (!scenes().has(name)) {
    print("no screen named " + name);
    return;
  }
  scenes().gotoScene(name);
}

}  // namespace core

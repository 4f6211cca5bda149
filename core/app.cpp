#include "core/app.hpp"

#include "backend/parse_rest_client.hpp"
#include "core/home_route.hpp"
#include "core/pending_order_file.hpp"
#include "core/session_expiry.hpp"
#include "core/sign_out.hpp"

namespace core {
namespace {

// The curtain lifts over the screen the user stays on.
constexpr port::Millis kUnknownSceneFade = 400;

}  // namespace

std::unique_ptr<backend::BackendService> makeRestBackend(port::Device& device, backend::BackendConfig config) {
  return std::make_unique<backend::ParseRestClient>(device.http(), device.loop(), device.directories(),
                                                    std::move(config));
}

App::App(engine::Runtime& runtime, AppOptions options)
    : runtime_(runtime),
      device_(runtime.device()),
      options_(std::move(options)),
      diagnostics_(device_.printer()) {
  scenes().setUnknownSceneListener(lifetime_.guard([this](const std::string& name) { onUnknownScene(name); }));
}

App::~App() {
  // The screens refer to the app: they go first, their handlers (an
  // overlay telling the screen beneath that it closed) while all is here.
  scenes().closeAll();
  runtime_.setLifecycleListener(nullptr);
  runtime_.setPushListener(nullptr);
  scenes().setUnknownSceneListener(nullptr);
  device_.geocoder().useSession({}, nullptr);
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
  //    builds no log lines. An expired session of a signed-in user signs
  //    the user out wherever it is met.
  backend::Logger backendLog;
  if (debugMode()) backendLog = [this](std::string_view line) { print(line); };
  backend::BackendConfig backendConfig = backendConfigFor(options_.settings, std::move(backendLog));
  backendConfig.installationId = device_.info().installationId;
  // The device's address lookup, when it is this backend's own, asks as
  // the signed-in user.
  device_.geocoder().useSession(backendConfig.serverUrl,
                                [this] { return backend_ ? backend_->sessionToken() : std::string(); });
  backend_ = std::make_unique<SessionExpiryGuard>(
      options_.backendFactory(device_, std::move(backendConfig)),
      [this] { return signedIn(); }, [this] { sessionExpired(); });

  // 5. The app's sound mixes with other audio.
  device_.nativeUi().setAmbientAudio();

  // 6. The shared state, and the parts that work on it.
  session_ = std::make_unique<Session>();
  orders_ = std::make_unique<OrderFlow>(*backend_, [this](const PendingOrder* order) { keepPendingOrder(*qx_, order); });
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

void App::sessionExpired() {
  if (!signedIn()) return;  // several calls may meet the same expiry
  print("the session is no longer valid: signing out");
  qx_->waitOff();
  signOut(*this);
  showAlert({"Session Expired", "Your session has expired. Please sign in again.", {"OK"}});
}

void App::setMydebug(bool on) {
  if (on == diagnostics_.mydebug()) return;
  diagnostics_.setConsole(on ? std::make_unique<DebugConsole>(runtime_) : nullptr);
}

bool App::gotoScene(const std::string& name) {
  if (!scenes().has(name)) {
    onUnknownScene(name);
    return false;
  }
  scenes().gotoScene(name);
  return true;
}

void App::onUnknownScene(const std::string& name) {
  const std::string& current = scenes().currentName();
  print("no screen named \"" + name + "\": staying on \"" + current + "\"");
  if (qx_) {
    qx_->waitOff();
    qx_->FadeIn(kUnknownSceneFade);
  }
  if (options_.unknownScene) options_.unknownScene(name);
}

void App::gRegisterInstall() {
  if (notifications_) notifications_->gRegisterInstall();
}

std::string App::routeHome(const Record& user) const { return core::routeHome(user); }

bool App::versionGate() const { return versionGateHolds(session_->app_config, softwareverion()); }

}  // namespace core

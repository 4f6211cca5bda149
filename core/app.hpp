#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/backend_service.hpp"
#include "core/app_parts.hpp"
#include "core/build_settings.hpp"
#include "core/checked_record.hpp"
#include "core/diagnostics.hpp"
#include "core/order_flow.hpp"
#include "core/resume_chain.hpp"
#include "core/session.hpp"
#include "core/sign_in.hpp"
#include "platform/engine/runtime.hpp"
#include "qxlibs/qx.hpp"

namespace core {

class App;

// Makes the backend service of the build's mode; tests put a fake in.
using BackendFactory =
    std::function<std::unique_ptr<backend::BackendService>(port::Device&, backend::BackendConfig)>;
// The REST client on the device's HTTP.
std::unique_ptr<backend::BackendService> makeRestBackend(port::Device& device, backend::BackendConfig config);

struct AppOptions {
  BuildSettings settings;
  BackendFactory backendFactory = makeRestBackend;
  std::function<std::unique_ptr<SideMenu>(App&)> sideMenu = makeSideMenu;
  std::function<std::unique_ptr<NotificationHandler>(App&)> notifications = makeNotificationHandler;
  // Told of every move to a screen or overlay that does not exist, after the
  // app has kept the user on a usable screen; tests fail on it.
  std::function<void(const std::string& name)> unknownScene;
};

// The app's entry module: owns the UI kit, the backend service and the
// session on top of the engine's runtime, starts the app, signs users in,
// routes them home and handles the app's lifecycle. Screens get it at
// construction and reach everything shared through it.
//
//   core::App app(runtime, {.settings = settings});
//   app.start();  // the splash screen takes over
//
// Everything runs on the device's event thread. The app must go before the
// runtime it runs on.
class App {
 public:
  App(engine::Runtime& runtime, AppOptions options);
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App();

  // The start-up, once: mode and diagnostics, status bar, UI kit, backend,
  // audio, session, curtain, splash, launch notification, listeners.
  void start();
  bool started() const { return started_; }

  engine::Runtime& runtime() { return runtime_; }
  port::Device& device() { return device_; }
  engine::SceneManager& scenes() { return runtime_.scenes(); }
  const engine::Display& display() const { return runtime_.display(); }
  // From start-up on.
  qx::QX& qx() { return *qx_; }
  backend::BackendService& backend() { return *backend_; }
  Session& session() { return *session_; }
  // The order under way, one at a time, kept in the documents as it goes.
  OrderFlow& orders() { return *orders_; }
  const BuildSettings& settings() const { return options_.settings; }
  bool productionMode() const { return options_.settings.productionMode; }
  double softwareverion() const { return options_.settings.softwareverion; }
  bool debugMode() const { return options_.settings.debugMode(); }
  SideMenu* sideMenu() const { return sideMenu_.get(); }
  NotificationHandler* notifications() const { return notifications_.get(); }
  // Ends with the app; guards late callbacks of its own.
  engine::Lifetime& lifetime() { return lifetime_; }

  // Diagnostics: `print` is silent unless debugMode; neither ever shows a
  // password. `setMydebug` switches the on-screen console of myprint.
  void print(std::string_view line) const { diagnostics_.print(line); }
  // `print` as the answers' decoders take it (core/checked_record.hpp).
  Note printNote() const {
    return [this](const std::string& line) { print(line); };
  }
  void myprint(const Record& value) { diagnostics_.myprint(value); }
  void setMydebug(bool on);
  Diagnostics& diagnostics() { return diagnostics_; }

  // Sign-in and sign-out, for every way in (core/sign_in.hpp says what each
  // does); the app keeps their names.
  void gLoginUser(const std::string& username, const std::string& password, backend::Handler done) {
    signIn_.gLoginUser(username, password, std::move(done));
  }
  LoginOutcome gOnLoginUser(const backend::Result& result) { return signIn_.gOnLoginUser(result); }
  void setupUser(const backend::Result& result) { signIn_.setupUser(result); }
  LoginOutcome completeSignIn(const backend::Result& result, const std::optional<LoginToSave>& save) {
    return signIn_.completeSignIn(result, save);
  }
  void saveLogin(const LoginToSave& login) { signIn_.saveLogin(login); }
  bool signedIn() const { return signIn_.signedIn(); }
  void endSession() { signIn_.endSession(); }
  // Links this device's push installation to the signed-in user.
  void gRegisterInstall();
  // From start-up on (the session exists).
  bool hasSession() const { return session_ != nullptr; }

  std::string routeHome(const Record& user) const;
  // The version gate on the current configuration.
  bool versionGate() const;

  // The native alert "Connection Error"; RETRY runs `retry` (which repeats
  // the one call that failed; a screen guards it with its view's lifetime).
  // `dismissed` runs when the app took the alert away (at suspend): every
  // caller says how its screen stays usable then. Kept in network_alert.
  void connectionError(std::function<void()> retry, std::function<void()> dismissed);
  // The same alert with CANCEL beside RETRY, for a screen that has a way
  // back: RETRY stays first (the return key's button); CANCEL gives the call
  // up and runs `back`, as does the app taking the alert away. `back` leaves
  // the screen as it was before the call, or leads to the one before.
  void connectionErrorOrBack(std::function<void()> retry, std::function<void()> back);
  // The same, where the app taking the alert away (at suspend) must not
  // count as CANCEL: `dismissed` runs then instead of `back`.
  void connectionErrorOrBack(std::function<void()> retry, std::function<void()> back,
                             std::function<void()> dismissed);
  // Any native alert that a suspend should take away; kept in network_alert.
  void showAlert(port::AlertSpec spec, std::function<void(port::AlertResult)> done = {});

  // A plain change to the named screen; false, with the user kept on the
  // current screen, when there is none of that name.
  bool gotoScene(const std::string& name);

  // Lifecycle: start, suspend, resume, exit.
  void onSystemEvent(port::LifecycleEvent event);
  // Stops the running countdown timer (core/event_countdown.hpp has the clock).
  void stopEventCoundown();

  // The resume chain, one step each, each started from the previous one's
  // success (core/resume_chain.hpp).
  void loadNewConfig2() { resume_.loadNewConfig2(); }
  void onGetNewConfig2(const backend::Result& result) { resume_.onGetNewConfig2(result); }
  void loadConfig2() { resume_.loadConfig2(); }
  void readconfig2(const backend::Result& result) { resume_.readconfig2(result); }
  void resumeFetchUser() { resume_.resumeFetchUser(); }
  void onResumeUser(const backend::Result& result) { resume_.onResumeUser(result); }
  void resumeRouteClient() { resume_.resumeRouteClient(); }
  void resumeRouteGuard() { resume_.resumeRouteGuard(); }
  // A signed-in Client's order that an earlier run left half way (the app
  // stopped, or the Client gave up a RETRY) goes on from its step; one the
  // service refuses now (finished or closed) is dropped. Kept in order_resume.
  void finishPendingOrder();

 private:
  void handleLaunchNotification();
  // The backend no longer knows the signed-in user's session: the user is
  // signed out (the user name kept, automatic sign-in off) and told to sign
  // in again on the welcome menu.
  void sessionExpired();
  // A move to a screen that does not exist: the curtain lifts, the wait
  // overlay goes and the user stays where it was.
  void onUnknownScene(const std::string& name);

  engine::Runtime& runtime_;
  port::Device& device_;
  AppOptions options_;
  Diagnostics diagnostics_;
  std::unique_ptr<qx::QX> qx_;
  std::unique_ptr<backend::BackendService> backend_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<OrderFlow> orders_;
  std::unique_ptr<SideMenu> sideMenu_;
  std::unique_ptr<NotificationHandler> notifications_;
  SignIn signIn_{*this};
  ResumeChain resume_{*this};
  bool started_ = false;
  engine::Lifetime lifetime_;
};

}  // namespace core

#include "screens/entry/splash.hpp"

#include "core/record_fields.hpp"
#include "core/startup_data.hpp"
#include "qxlibs/login_settings.hpp"
#include "screens/common/gold_row_button.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr const char* kIntroVideo = "Lumo_intro_2.mp4";

}  // namespace

Splash::Splash(core::App& app) : app_(app) {
  // From the first screen on, every full screen is built anew each time it
  // is entered.
  app_.scenes().setDiscardOnChange(true);
}

void Splash::create(const engine::SceneEvent& /*event*/) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();
  auto background = display.newRect(kit.ScreenCenterX, kit.ScreenCenterY, kit.dCW, kit.dCH, &view());
  background->setFillColor({1, 1, 1, 1});

  // The player stands on the stage itself, not in the screen's view: it
  // outlives the splash (hidden) so that every resume can hide it again.
  core::Session& s = app_.session();
  if (!s.splashvideo) {
    s.splashvideo = display.newVideo(kit.ScreenCenterX, kit.ScreenCenterY, 420, 610, &app_.runtime().stage());
    s.splashvideo->setAlpha(0);
  }
}

void Splash::show(const engine::SceneEvent& event) {
  if (event.phase != engine::Phase::Did) return;
  introState_ = app_.device().info().isSimulator ? IntroState::VideoOver : IntroState::Playing;
  videoOver_ = false;
  leaving_ = false;

  const auto& video = app_.session().splashvideo;
  video->setVisible(true);
  video->control().load(app_.display().resource(kIntroVideo));
  video->control().setListener(viewLifetime().guard([this](const port::VideoEvent& e) { onVideoEvent(e); }));
  video->control().play();
  app_.runtime().transitions().to(video, {{engine::Prop::Alpha, 1}}, {.time = kFade});

  app_.runtime().timers().after(100, [this] { loadQuestions(); }, &viewLifetime());
}

void Splash::hide(const engine::SceneEvent& event) {
  if (event.phase == engine::Phase::Will) hideVideo();
}

void Splash::stepFailed(Step step) {
  retryOnResume_ = nullptr;
  app_.connectionErrorOrBack(viewLifetime().guard([this, step] { (this->*step)(); }),
                             viewLifetime().guard([this, step] { showOffline(step); }),
                             viewLifetime().guard([this, step] { retryOnResume_ = step; }));
}

void Splash::showOffline(Step step) {
  // There is no screen before this one, and none after it works without
  // the data it loads: CANCEL leaves the splash saying so, with a button
  // that tries the step again. The video no longer holds the screen back.
  videoEnded();
  hideVideo();
  // The curtain, black under the video until now, lifts off the words.
  app_.qx().FadeIn(kFade);
  if (offline_) offline_->removeSelf();
  qx::QX& kit = app_.qx();
  offline_ = app_.display().newGroup(&view());
  addEntryText(app_, *offline_, kOfflineText, 16, kit.ScreenCenterX, kit.ScreenCenterY - 40, {0.2, 0.2, 0.2, 1},
               280);
  addGoldRowButton(app_, *offline_, kit.ScreenCenterX, kit.ScreenCenterY + 30, "tryAgain", "TRY AGAIN",
                   viewLifetime().guard([this, step] {
                     if (offline_) offline_->removeSelf();
                     offline_.reset();
                     (this->*step)();
                   }));
}

void Splash::loadQuestions() {
  app_.backend().queryObjects("questions", {.order = "questionNum", .all = true},
                              viewLifetime().guard([this](const backend::Result& result) {
                                if (!result.ok()) return stepFailed(&Splash::loadQuestions);
                                core::Session& s = app_.session();
                                s.guard_questions = result.results;
                                s.guard_numquestions = static_cast<int>(result.results.size());
                                loadFences();
                              }));
}

void Splash::loadFences() {
  app_.backend().queryObjects("catchment", {.all = true}, viewLifetime().guard([this](const backend::Result& result) {
                                if (!result.ok()) return stepFailed(&Splash::loadFences);
                                app_.session().geo_fences = result.results;
                                loadPromos();
                              }));
}

void Splash::loadPromos() {
  app_.backend().queryObjects("promotions", {.where = {{"promoactive", true}}, .all = true},
                              viewLifetime().guard([this](const backend::Result& result) {
                                if (!result.ok()) return stepFailed(&Splash::loadPromos);
                                app_.session().promo_data = result.results;
                                loadNewConfig();
                              }));
}

void Splash::loadNewConfig() {
  app_.backend().queryObjects("orvikconfig", {}, viewLifetime().guard([this](const backend::Result& result) {
                                if (!result.ok()) return stepFailed(&Splash::loadNewConfig);
                                core::readFeatureSwitches(app_.session(), result);
                                loadConfig();
                              }));
}

void Splash::loadConfig() {
  app_.backend().fetchConfig(viewLifetime().guard([this](const backend::Result& result) { readconfig(result); }));
}

void Splash::readconfig(const backend::Result& result) {
  if (!result.ok()) return stepFailed(&Splash::loadConfig);
  core::readConfigParams(app_.session(), result);
  app_.runtime().timers().after(100, [this] { checkSavedLogin(); }, &viewLifetime());
}

void Splash::checkSavedLogin() {
  core::Session& s = app_.session();
  s.login_info = qx::readLoginSettings(app_.qx(), app_.device().credentials(), s.loginfile);
  // Without its password (a device whose credential store lost it or has
  // none) the saved login cannot sign in: the user does, on the menu.
  const bool none = !s.login_info.is_object() || core::isBool(s.login_info, "autologin", false) ||
                    core::textOf(s.login_info, "password").empty();
  if (!none) return autoLogin();
  if (introState_ > IntroState::Playing) {
    leaveToMenu();
  } else {
    introState_ = IntroState::ToMenu;
  }
}

void Splash::autoLogin() {
  const core::Record& info = app_.session().login_info;
  app_.gLoginUser(core::textOf(info, "username"), core::textOf(info, "password"),
                  viewLifetime().guard([this](const backend::Result& result) { signinlogin(result); }));
}

void Splash::signinlogin(const backend::Result& result) {
  const core::LoginOutcome outcome = app_.completeSignIn(result, std::nullopt);
  if (outcome.ok) {
    if (introState_ > IntroState::Playing) {
      leaveToHome();
    } else {
      introState_ = IntroState::ToHome;
    }
    return;
  }
  // A refused password or a network failure alike: the user signs in by hand
  // on the welcome menu, with no message.
  app_.print("automatic sign-in failed: " + result.errorText());
  if (introState_ > IntroState::Playing) {
    leaveToMenu();
  } else {
    introState_ = IntroState::ToMenu;
  }
}

void Splash::onVideoEvent(const port::VideoEvent& event) {
  switch (event.phase) {
    case port::VideoEvent::Phase::Ready:
      break;
    case port::VideoEvent::Phase::Failed:
      app_.showAlert({"Error!", event.errorMessage, {"OK"}});
      // A video that fails never reports its end: the error counts as the
      // end of playback, so that the splash still finishes.
      videoEnded();
      break;
    case port::VideoEvent::Phase::Ended:
      videoEnded();
      break;
  }
}

void Splash::videoEnded() {
  if (videoOver_ || leaving_) return;
  videoOver_ = true;
  switch (introState_) {
    case IntroState::Playing:
      introState_ = IntroState::VideoOver;
      break;
    case IntroState::ToMenu:
      leaveToMenu();
      break;
    case IntroState::ToHome:
      leaveToHome();
      break;
    default:
      // Not waited for (the simulator) and the sign-in decision still open:
      // that decision finishes the screen when it comes.
      break;
  }
}

void Splash::onResumed() {
  // The resume hides the video for good; the splash no longer waits for it.
  videoEnded();
  hideVideo();
}

void Splash::onResumeSettled() {
  if (retryOnResume_ == nullptr) return;
  const Step step = retryOnResume_;
  retryOnResume_ = nullptr;
  (this->*step)();
}

void Splash::hideVideo() {
  const auto& video = app_.session().splashvideo;
  if (!video) return;
  video->setVisible(false);
  video->control().pause();
}

void Splash::leaveToMenu() {
  leaving_ = true;
  hideVideo();
  app_.runtime().transitions().to(app_.session().splashvideo, {{engine::Prop::Alpha, 0}}, {.time = kFade});
  app_.qx().FadeOut(kFade, "menu");
}

void Splash::leaveToHome() {
  leaving_ = true;
  hideVideo();
  app_.runtime().transitions().to(app_.session().splashvideo, {{engine::Prop::Alpha, 0}}, {.time = kFade});
  app_.qx().FadeOutLocal(kFade, viewLifetime().guard([this] { finishSplash(); }));
}

void Splash::finishSplash() {
  if (app_.versionGate()) {
    app_.gotoScene("version");
    return;
  }
  core::Session& s = app_.session();
  s.refresheventdata = true;
  app_.gotoScene(app_.routeHome(s.myData));
}

}  // namespace screens

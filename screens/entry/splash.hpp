#pragma once

#include "backend/result.hpp"
#include "core/app.hpp"
#include "core/resume_aware.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/scene.hpp"

namespace screens {

// The first screen of every run. While the intro video plays it loads the
// data kept for the whole run (questions, service area, promotions, feature
// switches, configuration), one step after the other, then signs in with
// the saved login. The video and the sign-in race: `introState` lets the
// second of them finish the screen, once, on the welcome menu, the update
// screen or the user's home screen.
class Splash final : public engine::Scene, public core::ResumeAware {
 public:
  // introState, in the order the screen moves through them: anything above
  // Playing means the video no longer holds the screen back.
  enum class IntroState {
    Playing = 0,    // video playing, sign-in decision open
    ToMenu = 1,     // no sign-in: the menu follows the video
    ToHome = 2,     // signed in: the home screen follows the video
    VideoOver = 3,  // video over (or not waited for): the decision acts at once
  };

  explicit Splash(core::App& app);

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;

  void onResumed() override;
  void onResumeSettled() override;

  IntroState introState() const { return introState_; }

  static constexpr const char* kOfflineText =
      "The service cannot be reached. Check the Internet connection, then try again.";

  // The loading chain, each step started from the previous one's success.
  void loadQuestions();
  void loadFences();
  void loadPromos();
  void loadNewConfig();
  void loadConfig();
  void readconfig(const backend::Result& result);
  void checkSavedLogin();
  void autoLogin();
  void signinlogin(const backend::Result& result);

  void onVideoEvent(const port::VideoEvent& event);
  void finishSplash();

 private:
  using Step = void (Splash::*)();
  // The connection-error alert whose RETRY repeats `step` alone.
  void stepFailed(Step step);
  // After CANCEL: the words and the button that tries `step` again.
  void showOffline(Step step);
  void videoEnded();
  void hideVideo();
  void leaveToMenu();
  void leaveToHome();

  core::App& app_;
  IntroState introState_ = IntroState::Playing;
  bool videoOver_ = false;
  bool leaving_ = false;
  // The step whose alert a suspend took away; the next resume runs it again.
  Step retryOnResume_ = nullptr;
  engine::GroupPtr offline_;
};

}  // namespace screens

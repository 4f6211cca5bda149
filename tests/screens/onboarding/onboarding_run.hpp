#pragma once

// The app on the simulated device with the real onboarding screens of a
// guard (status screens, questionnaire, documents, profile, promotions) in
// place of the fixture's stand-ins (the address screen is real already);
// every other screen stays an empty one that logs its phases.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "screens/onboarding/approval.hpp"
#include "screens/onboarding/documents.hpp"
#include "screens/onboarding/guardprofile.hpp"
#include "screens/onboarding/guardquestions.hpp"
#include "screens/onboarding/promotions.hpp"
#include "screens/onboarding/thankyou.hpp"
#include "tests/core/real_parts.hpp"

namespace onboarding_testing {

using app_testing::AppRun;
using nlohmann::json;

// A guard just registered: nothing answered, nothing uploaded.
inline const json kNewGuard = {{"objectId", "g7"},        {"UserType", "Guard"},       {"firstName", "Bo"},
                               {"lastName", "Kim"},       {"mobile", "5551234567"},    {"Approved", false},
                               {"answeredQuestions", false}, {"uploadedPics", false}, {"guardRating", 0}};

class OnboardingRun {
 public:
  explicit OnboardingRun(sim::SimConfig config = {}) : run(std::move(config)) {
    real<screens::Thankyou>("thankyou");
    real<screens::Approval>("approval");
    real<screens::GuardQuestions>("guardquestions");
    run.h.scenes().add("documents", [this] {
      return std::make_unique<screens::Documents>(*run.app, screens::Documents::Form::SignUp);
    });
    run.h.scenes().add("documents2", [this] {
      return std::make_unique<screens::Documents>(*run.app, screens::Documents::Form::Update);
    });
    real<screens::GuardProfile>("guardprofile");
    real<screens::Promotions>("promotions");
    run.startToMenu();
  }

  // Signed in as `user`, on the screen the home routing picks.
  void signIn(const json& user) { app_testing::signInAs(run, user); }
  // A plain change to the screen, everything it starts run out.
  void open(const std::string& screen) {
    ASSERT_TRUE(run.app->gotoScene(screen)) << screen;
    run.h.settle();
    ASSERT_EQ(run.scene(), screen);
  }
  void press(const std::string& id) {
    ASSERT_TRUE(run.h.tapId(id)) << id << "\n" << run.h.dump();
    run.h.settle();
  }
  bool shownId(const std::string& id) { return run.h.driver().findId(id) != nullptr; }
  std::string waitText() {
    const auto* overlay = run.app->qx().waitOverlay();
    return overlay != nullptr && overlay->isShown() ? overlay->text()->text() : std::string{};
  }
  const sim::AlertRecord* alert() { return run.h.ui().topAlert(); }
  std::filesystem::path documents() { return run.h.device().directories().documents; }
  json& user() { return run.session().myData; }
  // The content container of the current screen.
  engine::DisplayPtr content() {
    auto* screen = run.h.scenes().current();
    if (screen == nullptr || !screen->hasView() || screen->view().numChildren() == 0) return nullptr;
    return screen->view().children()[0];
  }

  AppRun run;

 private:
  template <class Screen>
  void real(const std::string& name) {
    run.h.scenes().add(name, [this] { return std::make_unique<Screen>(*run.app); });
  }
};

}  // namespace onboarding_testing

#pragma once

#include "backend/result.hpp"
#include "screens/common/drawer_screen.hpp"

namespace screens {

// A guard's own profile card (picture, name, mobile and star rating), with
// the button that runs the profile process again as an edit. The rating is
// fetched afresh on every arrival.
class GuardProfile final : public DrawerScreen {
 public:
  static constexpr const char* kEditLabel = "EDIT YOUR PROFILE QUESTIONS";
  static constexpr const char* kNote =
      "If you edit your profile questions your account will go into temporary Approval mode.";

  explicit GuardProfile(core::App& app) : DrawerScreen(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

 private:
  void ratingFetched(const backend::Result& result);
  // The five stars for the rating, replacing any shown.
  // The star row and, right of it, how many ratings it stands for.
  void drawStars(const core::Record& user);

  engine::GroupPtr stars_;
  double cardCenterX_ = 0;
  double starsY_ = 0;
};

}  // namespace screens

#pragma once

#include "screens/onboarding/status_screen.hpp"

namespace screens {

// The welcome screen of a new guard: starts the profile process (home
// address, then the questions) and, once the questions are answered, the
// document upload. DONE takes a guard whose sign-up is complete back to
// `approval`; until then SIGN OUT stands in its place.
class Thankyou final : public StatusScreen {
 public:
  static constexpr const char* kProfileLabel = "COMPLETE YOUR PROFILE PROCESS NOW!";
  static constexpr const char* kDocumentsLabel = "UPLOAD YOUR DOCUMENTS NOW!";
  static constexpr const char* kNote =
      "Once all documents and credentials have been uploaded and approved you will be notified of your acceptance.";

  explicit Thankyou(core::App& app) : StatusScreen(app) {}

  void create(const engine::SceneEvent& event) override;

 private:
  void arrived() override;

  engine::ButtonPtr done_;
  engine::ButtonPtr documents_;
};

}  // namespace screens

#pragma once

#include "screens/onboarding/status_screen.hpp"

namespace screens {

// The waiting screen of a guard that has answered the questions and
// uploaded its documents, until the service approves it. EDIT goes back to
// `thankyou` to run the profile process or the upload again.
class Approval final : public StatusScreen {
 public:
  static constexpr const char* kNote =
      "Thank you for completing your profile and uploading your documents.\n\nOnce all documents and credentials "
      "have been verified and approved you will be notified of your acceptance.";

  explicit Approval(core::App& app) : StatusScreen(app) {}

  void create(const engine::SceneEvent& event) override;
};

}  // namespace screens

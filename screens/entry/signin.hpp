#pragma once

#include <string>

#include "backend/result.hpp"
#include "core/app.hpp"
#include "platform/engine/scene.hpp"
#include "screens/entry/entry_field.hpp"

namespace screens {

// Signs a user in with e-mail address and password, saves the login for the
// automatic sign-in of the next start and sends the user home.
class Signin final : public engine::Scene {
 public:
  static constexpr const char* kFirstError = "Invalid login credentials";

  explicit Signin(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // DONE.
  void signIn();

 private:
  void signedIn(const backend::Result& result, const std::string& username, const std::string& password);
  void showError(bool shown);
  void leave(const std::string& name);

  core::App& app_;
  FieldPtr email_;
  FieldPtr password_;
  engine::ImagePtr errorPicture_;
  engine::TextPtr errorText_;
  bool toPassword_ = false;  // the return key moved the focus to the password
};

}  // namespace screens

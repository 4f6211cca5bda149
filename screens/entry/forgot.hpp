/*
 * Declares the reset page as a scene that outlives its view: the field belongs to one view and is
 * made anew by each create.
 */
#pragma once

#include "backend/result.hpp"
#include "core/app.hpp"
#include "platform/engine/scene.hpp"
#include "screens/entry/entry_field.hpp"

namespace screens {

// Asks the backend to e-mail a link that resets the password.
class Forgot final : public engine::Scene {
 public:
  static constexpr const char* kTitle = "Reset Password";
  static constexpr const char* kSent = "An Email has been sent to you with instructions to reset your password.";
  static constexpr const char* kFailed = "An Error occurred, please check the email address and retry.";

  explicit Forgot(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // DONE.
  void requestReset();

 private:
  // Shows kSent or kFailed, both under kTitle, and leaves the page only after success.
  void answered(const backend::Result& result);

  core::App& app_;
  // Null before create and after destroy, so requestReset may be called only in between.
  FieldPtr email_;
};

}  // namespace screens

#pragma once

#include "core/app.hpp"
#include "platform/engine/scene.hpp"

namespace screens {

// The welcome menu of a user who is not signed in: sign in, or sign up as a
// client or as a guard.
class Menu final : public engine::Scene {
 public:
  explicit Menu(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

 private:
  core::App& app_;
};

}  // namespace screens

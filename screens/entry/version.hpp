#pragma once

#include "core/app.hpp"
#include "platform/engine/scene.hpp"

namespace screens {

// Tells the user that a newer version is required. It has no way out: no
// buttons, and its background swallows every touch.
class Version final : public engine::Scene {
 public:
  static constexpr const char* kMessage =
      "There is a new version available. Please go to the App Store and download the latest version.";

  explicit Version(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

 private:
  core::App& app_;
};

}  // namespace screens

#pragma once

#include "core/app.hpp"
#include "platform/engine/scene.hpp"

namespace screens {

// The directions for photographing a document, sliding up over `documents`
// after each arrival there; DONE slides it down again.
class Photos final : public engine::Scene {
 public:
  static constexpr const char* kDirections =
      "Optimal way for photo capture. Please keep images as close to the center as possible and take all pictures "
      "in portrait mode.";

  explicit Photos(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;

 private:
  core::App& app_;
};

}  // namespace screens

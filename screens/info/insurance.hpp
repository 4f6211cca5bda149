#pragma once

#include "core/app.hpp"
#include "platform/engine/scene.hpp"
#include "screens/info/page_stack.hpp"

namespace screens {

// The insurance notice, reached from the Client's drawer: one page image
// in a scroll view.
class Insurance final : public engine::Scene {
 public:
  static constexpr PageSet kPages{"gfx/insurance", ".png", 1, 318, 412.5, false};

  explicit Insurance(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

 private:
  core::App& app_;
  engine::ContainerPtr container_;
};

}  // namespace screens

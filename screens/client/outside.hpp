#pragma once

#include <memory>

#include "core/app.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/scene.hpp"

namespace screens {

// The out-of-area notice: the event's address cannot be served; a map of
// the service area (its rectangles drawn in red) shows where it can.
class Outside final : public engine::Scene {
 public:
  explicit Outside(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

 private:
  core::App& app_;
  std::shared_ptr<engine::WebViewNode> web_;
};

}  // namespace screens

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene.hpp"

namespace testing_support {

// What a test screen does in each of its phases, and the log of the phases
// it went through ("create", "show will", "show did", "hide will", ...),
// shared so the test can read it after the scene manager made the screen.
struct SceneScript {
  std::function<void(engine::Scene&, const engine::SceneEvent&)> create;
  std::function<void(engine::Scene&, const engine::SceneEvent&)> show;
  std::function<void(engine::Scene&, const engine::SceneEvent&)> hide;
  std::function<void(engine::Scene&, const engine::SceneEvent&)> destroy;
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

class ScriptedScene final : public engine::Scene {
 public:
  explicit ScriptedScene(SceneScript script) : script_(std::move(script)) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

 private:
  void record(const char* what, const engine::SceneEvent& event, bool phased);
  SceneScript script_;
};

}  // namespace testing_support

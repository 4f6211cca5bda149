#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/group.hpp"
#include "platform/engine/lifetime.hpp"

namespace engine {

enum class Phase { Will, Did };

class Scene;

struct SceneEvent {
  Phase phase = Phase::Will;  // for show and hide; create and destroy carry Will
  // For an overlay: the screen under it. Null for a full screen.
  Scene* parent = nullptr;
  const nlohmann::json* params = nullptr;  // what the caller passed, never null
};

// One screen: a module with create, show, hide and destroy handling. Show
// and hide arrive twice, in the phases Will and Did. The module object lives
// from the first time the screen is entered until the scene manager removes
// it; its view (display objects) may be discarded and built again between
// visits, each time through create.
class Scene {
 public:
  virtual ~Scene() = default;

  virtual void create(const SceneEvent& /*event*/) {}
  virtual void show(const SceneEvent& /*event*/) {}
  virtual void hide(const SceneEvent& /*event*/) {}
  virtual void destroy(const SceneEvent& /*event*/) {}

  // The screen's display group, from create until destroy.
  Group& view() const { return *view_; }
  const GroupPtr& viewPtr() const { return view_; }
  bool hasView() const { return view_ != nullptr; }
  const std::string& sceneName() const { return name_; }

  // Lasts while the view does; callbacks guarded by it never run on a
  // discarded view.
  Lifetime& viewLifetime() { return viewLifetime_; }

 private:
  friend class SceneManager;
  std::string name_;
  GroupPtr view_;
  Lifetime viewLifetime_;
};

}  // namespace engine

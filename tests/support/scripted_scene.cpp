/*
 * Each phase first appends its name to the shared log and then runs the script's hook if one is
 * set, so phases without a hook are logged too, and an entry comes before anything its hook
 * causes.
 */
#include "tests/support/scripted_scene.hpp"

namespace testing_support {

void ScriptedScene::record(const char* what, const engine::SceneEvent& event, bool phased) {
  std::string entry = what;
  // Unphased entries ignore event.phase, so create and destroy log bare names.
  if (phased) entry += event.phase == engine::Phase::Will ? " will" : " did";
  script_.log->push_back(entry);
}

void ScriptedScene::create(const engine::SceneEvent& event) {
  record("create", event, false);
  if (script_.create) script_.create(*this, event);
}

void ScriptedScene::show(const engine::SceneEvent& event) {
  record("show", event, true);
  if (script_.show) script_.show(*this, event);
}

void ScriptedScene::hide(const engine::SceneEvent& event) {
  record("hide", event, true);
  if (script_.hide) script_.hide(*this, event);
}

void ScriptedScene::destroy(const engine::SceneEvent& event) {
  record("destroy", event, false);
  if (script_.destroy) script_.destroy(*this, event);
}

}  // namespace testing_support

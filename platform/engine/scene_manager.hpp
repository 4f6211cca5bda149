#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/group.hpp"
#include "platform/engine/scene.hpp"
#include "platform/engine/timers.hpp"
#include "platform/engine/transitions.hpp"

namespace engine {

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

enum class SceneEffect {
  None,        // a plain change, at once
  FromBottom,  // overlays: slides up from below the screen
  SlideDown,   // overlays: slides down off the screen
};

struct SceneOptions {
  SceneEffect effect = SceneEffect::None;
  port::Millis time = 500;
  bool isModal = false;  // overlays: touches never reach the screens beneath
  nlohmann::json params = nlohmann::json::object();
};

// Named full screens and overlays.
//
// gotoScene(B) from A runs: A hide Will, B create (when B has no view),
// B show Will, A hide Did, then - when discarding is on - A destroy with its
// view removed, and B show Did. Entering the current screen again runs its
// hide and show phases again without rebuilding it. An open overlay is
// hidden and removed first.
//
// showOverlay(O) runs: O create (always anew), O show Will, the slide, then
// O show Did; the event's parent is the screen beneath. hideOverlay runs O
// hide Will, the slide, O hide Did and O destroy, and removes its view.
// Both slides ease out (Easing::OutQuad). An overlay that is still sliding in
// when it has to close gets its show Did first; one sliding out is finished
// at once when another change comes.
//
// create and destroy events carry Phase::Will. Views stand at (0, 0).
//
// A change to a name that was never added changes nothing: the current
// screen and overlay stay as they are and the unknown-scene listener hears
// of it (without one, a line goes to the standard error).
//
// Changes asked for from inside a lifecycle handler (gotoScene, showOverlay,
// hideOverlay, removeScene, removeHidden) wait until the change under way has
// completed, then run in the order they were asked for.
class SceneManager {
 public:
  SceneManager(Group& layer, Transitions& transitions, port::Size contentSize);
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;
  ~SceneManager();

  void add(const std::string& name, SceneFactory factory);
  bool has(const std::string& name) const;
  // Takes everything down now, the overlay first (its hide handlers run),
  // then every view, and forgets every factory. An owner whose scenes refer
  // to it calls this before it goes, so that no handler runs after it.
  void closeAll();

  void gotoScene(const std::string& name, SceneOptions options = {});
  void showOverlay(const std::string& name, SceneOptions options = {});
  void hideOverlay(SceneEffect effect = SceneEffect::SlideDown, port::Millis time = 500);

  using UnknownSceneListener = std::function<void(const std::string& name)>;
  void setUnknownSceneListener(UnknownSceneListener listener) { unknownSceneListener_ = std::move(listener); }

  // Discard a screen's view whenever another full screen replaces it.
  void setDiscardOnChange(bool discard) { discardOnChange_ = discard; }
  bool discardOnChange() const { return discardOnChange_; }

  const std::string& currentName() const { return currentName_; }
  Scene* current() const;
  const std::string& overlayName() const { return overlayName_; }
  Scene* overlay() const { return overlay_.get(); }
  // A loaded screen module, or null.
  Scene* find(const std::string& name) const;

  // The first of the current screen or, when an overlay is open, the overlay's
  // parent that implements the role.
  template <class Role>
  Role* currentAs() const {
    return dynamic_cast<Role*>(current());
  }

  // Destroys the view of `name` and unloads its module (not the current one).
  void removeScene(const std::string& name);
  // removeScene for every loaded screen but the current one.
  void removeHidden();

 private:
  struct Loaded {
    std::unique_ptr<Scene> scene;
  };
  enum class OverlayState { None, Entering, Shown, Leaving };

  // Runs `change` now, or after the change under way when one is running.
  void request(std::function<void()> change);
  void runGoto(const std::string& name, const SceneOptions& options);
  void runShowOverlay(const std::string& name, const SceneOptions& options);
  void runHideOverlay(SceneEffect effect, port::Millis time);
  void runRemoveScene(const std::string& name);

  Scene* load(const std::string& name);
  void refuse(const std::string& name);
  void createView(Scene& scene, const nlohmann::json& params, Scene* parent);
  void destroyView(Scene& scene, Scene* parent);
  // Ends the overlay's entrance at once: stops the slide, sends show Did.
  void finishOverlayEntrance();
  // Sends hide Did and destroy to the overlay, removes it and its blocker.
  void finishOverlayExit();
  void closeOverlayNow();
  void stopSlide();
  bool layerAlive() const { return !layerRef_.expired(); }

  Group& layer_;
  std::weak_ptr<DisplayObject> layerRef_;
  Transitions& transitions_;
  port::Size contentSize_;
  std::map<std::string, SceneFactory> factories_;
  std::map<std::string, Loaded> loaded_;
  std::string currentName_;
  std::string overlayName_;
  std::unique_ptr<Scene> overlay_;
  OverlayState overlayState_ = OverlayState::None;
  std::uint64_t overlaySerial_ = 0;  // tells one opening of an overlay from the next
  TransitionHandle slide_;
  DisplayPtr modalBlocker_;
  nlohmann::json overlayParams_;
  bool discardOnChange_ = false;
  UnknownSceneListener unknownSceneListener_;
  bool busy_ = false;  // a change is under way (or the manager is going)
  std::deque<std::function<void()>> pending_;
};

}  // namespace engine

/*
 * Carries out screen and overlay changes one at a time and sends each Scene its create, show, hide
 * and destroy events in order. The public change calls wrap their work in a closure and give it to
 * request(), which runs it at once or queues it behind the change under way. Full screens stay in
 * loaded_ with or without a view, while an overlay is built anew at each opening and belongs to
 * overlay_. Slides report their end through request() as well, so they never cut into another
 * change.
 */
#include "platform/engine/scene_manager.hpp"

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/engine/shapes.hpp"

namespace engine {
namespace {

const nlohmann::json& noParams() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

// The event keeps the address of `params`, not a copy, so the argument must outlive the event.
// That is why the default is a static object.
SceneEvent makeEvent(Phase phase, Scene* parent, const nlohmann::json& params = noParams()) {
  return SceneEvent{phase, parent, &params};
}

constexpr Easing kSlideEasing = Easing::OutQuad;

}  // namespace

// `layer` must already be owned by a shared_ptr: from an empty layerRef_, layerAlive() is false
// and no view would be inserted.
SceneManager::SceneManager(Group& layer, Transitions& transitions, port::Size contentSize)
    : layer_(layer),
      layerRef_(layer.weak_from_this()),
      transitions_(transitions),
      contentSize_(contentSize) {}

SceneManager::~SceneManager() { closeAll(); }

void SceneManager::closeAll() {
  // Changes that handlers ask for from here on never run.
  busy_ = true;
  pending_.clear();
  // Comes before the screens go, because the overlay's last events carry current() as their
  // parent.
  closeOverlayNow();
  for (auto& entry : loaded_) {
    if (entry.second.scene && entry.second.scene->hasView()) destroyView(*entry.second.scene, nullptr);
  }
  loaded_.clear();
  currentName_.clear();
  factories_.clear();
  // Drops what the handlers above queued while busy_ was set; left here, it would run after the
  // next request().
  pending_.clear();
  busy_ = false;
}

void SceneManager::add(const std::string& name, SceneFactory factory) {
  factories_[name] = std::move(factory);
}

// A name added with an empty factory counts as absent, just as in load().
bool SceneManager::has(const std::string& name) const {
  auto it = factories_.find(name);
  return it != factories_.end() && it->second;
}

Scene* SceneManager::current() const { return find(currentName_); }

Scene* SceneManager::find(const std::string& name) const {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.scene.get();
}

void SceneManager::gotoScene(const std::string& name, SceneOptions options) {
  request([this, name, options = std::move(options)] { runGoto(name, options); });
}

void SceneManager::showOverlay(const std::string& name, SceneOptions options) {
  request([this, name, options = std::move(options)] { runShowOverlay(name, options); });
}

void SceneManager::hideOverlay(SceneEffect effect, port::Millis time) {
  request([this, effect, time] { runHideOverlay(effect, time); });
}

void SceneManager::removeScene(const std::string& name) {
  request([this, name] { runRemoveScene(name); });
}

void SceneManager::removeHidden() {
  request([this] {
    // Names are gathered first because runRemoveScene erases from loaded_, which would invalidate
    // the iterator of a loop over it.
    std::vector<std::string> hidden;
    for (const auto& entry : loaded_) {
      if (entry.first != currentName_) hidden.push_back(entry.first);
    }
    for (const auto& name : hidden) runRemoveScene(name);
  });
}

void SceneManager::request(std::function<void()> change) {
  if (busy_) {
    pending_.push_back(std::move(change));
    return;
  }
  busy_ = true;
  change();
  while (!pending_.empty()) {
    // Moved out and popped before the call, so the running closure survives if pending_ is cleared
    // meanwhile.
    auto next = std::move(pending_.front());
    pending_.pop_front();
    next();
  }
  busy_ = false;
}

void SceneManager::runGoto(const std::string& name, const SceneOptions& options) {
  // Loaded before anything closes, so a refused name leaves the open overlay alone.
  Scene* next = load(name);
  if (!next) {
    refuse(name);
    return;
  }
  closeOverlayNow();

  const nlohmann::json& params = options.params;
  Scene* previous = current();
  if (previous == next) {
    next->hide(makeEvent(Phase::Will, nullptr));
    next->hide(makeEvent(Phase::Did, nullptr));
    next->show(makeEvent(Phase::Will, nullptr, params));
    next->show(makeEvent(Phase::Did, nullptr, params));
    return;
  }

  if (previous) previous->hide(makeEvent(Phase::Will, nullptr));
  // A kept view is reused without create, so on such a visit `params` reach the screen only
  // through show.
  if (!next->hasView()) createView(*next, params, nullptr);
  Group& view = next->view();
  view.setPosition(0, 0);
  view.setVisible(true);
  if (layerAlive()) view.toFront();
  next->show(makeEvent(Phase::Will, nullptr, params));

  if (previous) {
    previous->hide(makeEvent(Phase::Did, nullptr));
    if (previous->hasView()) previous->view().setVisible(false);
    // Only the view goes; the module stays in loaded_ and keeps its state for the next visit.
    if (discardOnChange_) destroyView(*previous, nullptr);
  }
  // Until here current() still names the old screen, also for the handlers called above.
  currentName_ = name;
  next->show(makeEvent(Phase::Did, nullptr, params));
}

// Does not go through load(): the module is fresh each time and never enters loaded_, so find()
// does not see it.
void SceneManager::runShowOverlay(const std::string& name, const SceneOptions& options) {
  auto factory = factories_.find(name);
  std::unique_ptr<Scene> scene;
  if (factory != factories_.end() && factory->second) scene = factory->second();
  if (!scene) {
    refuse(name);
    return;
  }
  closeOverlayNow();

  scene->name_ = name;
  overlay_ = std::move(scene);
  overlayName_ = name;
  overlayParams_ = options.params;
  overlayState_ = OverlayState::Entering;
  const std::uint64_t serial = ++overlaySerial_;

  if (options.isModal) {
    // Takes every touch that misses the overlay, well past the screen's edges.
    auto blocker = RectShape::create(contentSize_.width * 3, contentSize_.height * 3);
    blocker->setPosition(contentSize_.width / 2, contentSize_.height / 2);
    blocker->setAlpha(0);
    // At alpha 0 the stage's hit test would skip the shape without this flag.
    blocker->setHitTestable(true);
    blocker->setTouchListener([](const TouchEvent&) { return true; });
    if (layerAlive()) layer_.insert(blocker);
    modalBlocker_ = blocker;
  }

  Scene* parent = current();
  createView(*overlay_, overlayParams_, parent);
  // A modal overlay covers the native controls of the screen beneath it.
  if (options.isModal && overlay_->hasView()) overlay_->view().setModal(true);
  const bool slides = options.effect == SceneEffect::FromBottom && options.time > 0;
  // Starts one content height down: with a height of 480, Y runs from 480 to 0.
  if (slides) overlay_->view().setY(contentSize_.height);
  overlay_->show(makeEvent(Phase::Will, parent, overlayParams_));

  if (!slides) {
    finishOverlayEntrance();
    return;
  }
  TransitionOptions slide;
  slide.time = options.time;
  slide.easing = kSlideEasing;
  slide.onComplete = [this, serial] {
    request([this, serial] {
      // Waiting in the queue, this may come too late. If opening 3 was closed and opening 4 has
      // begun, 3 != 4 and nothing happens; the state check covers an entrance already finished.
      if (serial != overlaySerial_ || overlayState_ != OverlayState::Entering) return;
      slide_ = {};
      finishOverlayEntrance();
    });
  };
  slide_ = transitions_.to(overlay_->viewPtr(), {{Prop::Y, 0}}, std::move(slide));
}

void SceneManager::runHideOverlay(SceneEffect effect, port::Millis time) {
  if (!overlay_ || overlayState_ == OverlayState::Leaving) return;
  // Does nothing once the overlay is shown; during the entrance it sends show Did, so hide never
  // comes before it.
  finishOverlayEntrance();

  overlayState_ = OverlayState::Leaving;
  overlay_->hide(makeEvent(Phase::Will, current()));
  // Any effect but None slides down, FromBottom included.
  if (effect == SceneEffect::None || time <= 0 || !overlay_->hasView()) {
    finishOverlayExit();
    return;
  }
  const std::uint64_t serial = overlaySerial_;
  TransitionOptions slide;
  slide.time = time;
  slide.easing = kSlideEasing;
  slide.onComplete = [this, serial] {
    request([this, serial] {
      if (serial != overlaySerial_ || overlayState_ != OverlayState::Leaving) return;
      slide_ = {};
      finishOverlayExit();
    });
  };
  slide_ = transitions_.to(overlay_->viewPtr(), {{Prop::Y, contentSize_.height}}, std::move(slide));
}

void SceneManager::runRemoveScene(const std::string& name) {
  if (name == currentName_) return;
  auto it = loaded_.find(name);
  if (it == loaded_.end()) return;
  if (it->second.scene && it->second.scene->hasView()) destroyView(*it->second.scene, nullptr);
  loaded_.erase(it);
}

void SceneManager::refuse(const std::string& name) {
  if (unknownSceneListener_) {
    unknownSceneListener_(name);
  } else {
    std::fprintf(stderr, "scenes: no screen named '%s'\n", name.c_str());
  }
}

Scene* SceneManager::load(const std::string& name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.scene.get();
  auto factory = factories_.find(name);
  if (factory == factories_.end() || !factory->second) return nullptr;
  std::unique_ptr<Scene> scene = factory->second();
  if (!scene) return nullptr;
  scene->name_ = name;
  return loaded_.emplace(name, Loaded{std::move(scene)}).first->second.scene.get();
}

void SceneManager::createView(Scene& scene, const nlohmann::json& params, Scene* parent) {
  // destroyView ended the lifetime of the previous view, so a rebuilt one needs it renewed before
  // create hands out guarded callbacks.
  if (!scene.viewLifetime().alive()) scene.viewLifetime().renew();
  scene.view_ = Group::create();
  scene.view_->setPosition(0, 0);
  if (layerAlive()) layer_.insert(scene.view_);
  scene.create(makeEvent(Phase::Will, parent, params));
}

void SceneManager::destroyView(Scene& scene, Scene* parent) {
  // Makes a second call harmless: destroy is sent once for each view.
  if (!scene.view_) return;
  scene.destroy(makeEvent(Phase::Will, parent));
  // Guarded callbacks die before the objects they would touch leave the tree.
  scene.viewLifetime().end();
  GroupPtr view = std::move(scene.view_);
  // Off the stage its transitions end and it takes no touches.
  if (layerAlive()) view->removeSelf();
}

void SceneManager::stopSlide() {
  if (!slide_.valid()) return;
  transitions_.cancel(slide_);
  slide_ = {};
}

void SceneManager::finishOverlayEntrance() {
  if (!overlay_ || overlayState_ != OverlayState::Entering) return;
  stopSlide();
  // A slide stopped midway leaves the view partway down, so it is put at its end position here.
  if (overlay_->hasView()) overlay_->view().setY(0);
  overlayState_ = OverlayState::Shown;
  overlay_->show(makeEvent(Phase::Did, current(), overlayParams_));
}

void SceneManager::finishOverlayExit() {
  if (!overlay_) return;
  stopSlide();
  Scene* parent = current();
  overlay_->hide(makeEvent(Phase::Did, parent));
  destroyView(*overlay_, parent);
  if (modalBlocker_) {
    if (layerAlive()) modalBlocker_->removeSelf();
    modalBlocker_.reset();
  }
  // Released only after hide Did and destroy have run, since both are calls on this object.
  overlay_.reset();
  overlayName_.clear();
  overlayParams_ = nlohmann::json::object();
  overlayState_ = OverlayState::None;
}

// What is sent depends on the state. Entering gives show Did, hide Will, hide Did, destroy; Shown
// starts at hide Will; Leaving has had that already and gets just the last two.
void SceneManager::closeOverlayNow() {
  if (!overlay_) return;
  finishOverlayEntrance();
  if (overlayState_ != OverlayState::Leaving) {
    overlayState_ = OverlayState::Leaving;
    overlay_->hide(makeEvent(Phase::Will, current()));
  }
  finishOverlayExit();
}

}  // namespace engine

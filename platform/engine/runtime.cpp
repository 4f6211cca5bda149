#include "platform/engine/runtime.hpp"

#include <utility>

namespace engine {

Runtime::Runtime(port::Device& device, port::Size contentSize)
    : device_(device),
      display_(device),
      timers_(device.loop()),
      stage_(Stage::create(ContentMapping{contentSize, device.screen()})),
      sceneLayer_(Group::create()) {
  transitions_.setClock(&device_.loop());
  stage_->insert(sceneLayer_);
  scenes_ = std::make_unique<SceneManager>(*sceneLayer_, transitions_, contentSize);
  device_.setHost(this);
}

Runtime::~Runtime() {
  device_.setHost(nullptr);
  // Screens go first: their destroy handlers may still cancel timers and
  // transitions, and remove what they put on the stage.
  scenes_.reset();
  frameListeners_.clear();
  lifecycleListener_ = nullptr;
  pushListener_ = nullptr;
  backListener_ = nullptr;
  // Whatever is left leaves the stage now (native controls are hidden), even
  // if someone still holds the stage. Transitions and timers go after.
  stage_->removeAll();
}

int Runtime::addFrameListener(std::function<void()> listener) {
  const int id = nextFrameListener_++;
  frameListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Runtime::removeFrameListener(int id) {
  std::erase_if(frameListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Runtime::setLifecycleListener(std::function<void(port::LifecycleEvent)> listener) {
  lifecycleListener_ = std::move(listener);
}

void Runtime::setPushListener(std::function<void(const port::PushEvent&)> listener) {
  pushListener_ = std::move(listener);
}

void Runtime::setBackListener(std::function<void()> listener) { backListener_ = std::move(listener); }

void Runtime::onFrame() {
  const port::Millis now = device_.loop().uptimeMs();
  transitions_.advanceTo(now);
  stage_->onFrame(now);
  // Listeners may add and remove listeners: those added now wait for the
  // next frame, those removed now are not called.
  std::vector<int> ids;
  ids.reserve(frameListeners_.size());
  for (const auto& entry : frameListeners_) ids.push_back(entry.first);
  for (int id : ids) {
    std::function<void()> listener;
    for (const auto& entry : frameListeners_) {
      if (entry.first == id) {
        listener = entry.second;
        break;
      }
    }
    if (listener) listener();
  }
}

void Runtime::onTouch(const port::RawTouch& touch) {
  const port::Point at = stage_->mapping().pixelToContent(touch.pixelX, touch.pixelY);
  TouchPhase phase = TouchPhase::Began;
  switch (touch.phase) {
    case port::RawTouch::Phase::Began: phase = TouchPhase::Began; break;
    case port::RawTouch::Phase::Moved: phase = TouchPhase::Moved; break;
    case port::RawTouch::Phase::Ended: phase = TouchPhase::Ended; break;
    case port::RawTouch::Phase::Cancelled: phase = TouchPhase::Cancelled; break;
  }
  if (phase == TouchPhase::Began) touchStarts_[touch.id] = at;
  // A touch that began before we listened starts where we first see it.
  const port::Point start = touchStarts_.try_emplace(touch.id, at).first->second;
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touchStarts_.erase(touch.id);
  stage_->dispatch(
      TouchEvent{phase, touch.id, at.x, at.y, start.x, start.y, device_.loop().uptimeMs(), nullptr});
}

void Runtime::onLifecycle(port::LifecycleEvent event) {
  if (auto listener = lifecycleListener_) listener(event);
}

void Runtime::onPush(const port::PushEvent& event) {
  if (auto listener = pushListener_) listener(event);
}

void Runtime::onBack() {
  if (auto listener = backListener_) listener();
}

}  // namespace engine

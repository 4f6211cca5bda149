#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/display.hpp"
#include "platform/engine/scene_manager.hpp"
#include "platform/engine/stage.hpp"
#include "platform/engine/timers.hpp"
#include "platform/engine/transitions.hpp"
#include "platform/port/device.hpp"

namespace engine {

// The engine on one device: the stage with its scene layer, transitions,
// timers and the scene manager. It receives the device's frames, touches,
// lifecycle events and notifications and hands them on.
class Runtime final : public port::DeviceHost {
 public:
  Runtime(port::Device& device, port::Size contentSize);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime() override;

  port::Device& device() { return device_; }
  Stage& stage() { return *stage_; }
  // The group that holds the screens; objects put on the stage after it are
  // drawn above every screen, objects sent to the back beneath them.
  Group& sceneLayer() { return *sceneLayer_; }
  const Display& display() const { return display_; }
  Transitions& transitions() { return transitions_; }
  Timers& timers() { return timers_; }
  SceneManager& scenes() { return *scenes_; }

  // Calls `listener` at each frame pulse until the returned id is removed.
  int addFrameListener(std::function<void()> listener);
  void removeFrameListener(int id);

  // Whether coming frames change the picture by themselves: a transition
  // runs (or waits for its delay) or a frame listener is set. A device may
  // pause its frame pulse while this is false and nothing else happens.
  bool wantsFrames() const { return !frameListeners_.empty() || !transitions_.running().empty(); }

  void setLifecycleListener(std::function<void(port::LifecycleEvent)> listener);
  void setPushListener(std::function<void(const port::PushEvent&)> listener);
  // What the back key does; nothing without one.
  void setBackListener(std::function<void()> listener);

  // port::DeviceHost
  void onFrame() override;
  void onTouch(const port::RawTouch& touch) override;
  void onLifecycle(port::LifecycleEvent event) override;
  void onPush(const port::PushEvent& event) override;
  void onBack() override;

 private:
  port::Device& device_;
  Display display_;
  Timers timers_;
  Transitions transitions_;
  StagePtr stage_;
  GroupPtr sceneLayer_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::pair<int, std::function<void()>>> frameListeners_;
  int nextFrameListener_ = 1;
  std::function<void(port::LifecycleEvent)> lifecycleListener_;
  std::function<void(const port::PushEvent&)> pushListener_;
  std::function<void()> backListener_;
  std::unordered_map<int, port::Point> touchStarts_;  // content point of each touch's Began
};

}  // namespace engine

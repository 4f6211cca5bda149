#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/runtime.hpp"
#include "platform/sim/driver.hpp"
#include "platform/sim/sim_device.hpp"
#include "tests/support/scripted_scene.hpp"

namespace testing_support {

// A simulated device with the engine running on it and a driver to use it,
// for tests. The finders and touches here report a test failure, with a dump
// of the screen, when what they look for is not shown.
class Harness {
 public:
  explicit Harness(sim::SimConfig config = {}, port::Size contentSize = {320, 568});
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;
  ~Harness();

  sim::SimDevice& device() { return *device_; }
  engine::Runtime& runtime() { return *runtime_; }
  sim::Driver& driver() { return *driver_; }
  sim::SimHttp& http() { return device_->simHttp(); }
  sim::SimNativeUi& ui() { return device_->nativeUi(); }
  const engine::Display& display() const { return runtime_->display(); }
  engine::SceneManager& scenes() { return runtime_->scenes(); }

  // Changes the screen of the device and the engine's mapping onto it.
  void setScreen(port::ScreenPixels screen);

  void advance(port::Millis ms) { device_->advance(ms); }
  bool runUntilIdle(port::Millis limitMs = 60'000) { return device_->runUntilIdle(limitMs); }
  bool settle(port::Millis limitMs = 60'000) { return driver_->settle(limitMs); }

  // The front-most shown text / object of that id; a test failure when none.
  engine::DisplayPtr find(std::string_view text);
  engine::DisplayPtr findId(std::string_view id);
  bool shows(std::string_view text) const { return driver_->findText(text) != nullptr; }
  // Taps the front-most shown text; false, with a test failure, when none.
  bool tap(std::string_view text);
  bool tapId(std::string_view id);
  // Types into the text field of that placeholder and leaves it.
  bool fillIn(const std::string& placeholder, const std::string& text);
  std::string dump() const { return driver_->dump(); }

  // Registers a screen made of the script's hooks.
  void addScene(const std::string& name, SceneScript script);

 private:
  std::unique_ptr<sim::SimDevice> device_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<sim::Driver> driver_;
};

}  // namespace testing_support

#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "core/app.hpp"
#include "platform/engine/scene.hpp"
#include "platform/engine/widgets/button.hpp"
#include "screens/common/address_search.hpp"

namespace screens {

// The address search overlay of a new event: the typed text goes to the
// device's address lookup, the position found is shown on the map with one
// "Address" marker, and the nearest address to it is looked up and shown.
// Only Done writes the working copy back into `address` of setup_Event and
// tells the form beneath (gotAddress); Cancel changes nothing.
class LocationEvent final : public engine::Scene {
 public:
  explicit LocationEvent(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void search(const std::string& text);
  void press_done();
  void press_cancel();

 private:
  void close();

  core::App& app_;
  engine::Scene* parent_ = nullptr;
  nlohmann::json working_;  // the address while the overlay is open
  bool confirmed_ = false;  // closed with Done
  engine::ButtonPtr done_;
  std::unique_ptr<AddressSearch> search_;
};

}  // namespace screens

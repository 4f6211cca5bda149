#pragma once

#include <memory>

#include "core/app.hpp"
#include "platform/engine/scene.hpp"
#include "platform/engine/widgets/button.hpp"
#include "screens/common/address_search.hpp"

namespace screens {

// The guard's home address, around which it is offered jobs: the address
// search writing straight into GuardAddress (no working copy, no place
// name, the district standing in for a missing city). DONE leads on to the
// questions; CANCEL goes back to where the profile process started. Nothing
// is saved here: the questions' submission saves the address.
class Location final : public engine::Scene {
 public:
  static constexpr const char* kNote = "You will receive Job notifications within 25 miles of this Address.";

  explicit Location(core::App& app) : app_(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void search(const std::string& text);
  void press_done();
  void press_cancel();

 private:
  void leave(const char* target);

  core::App& app_;
  engine::ButtonPtr done_;
  std::unique_ptr<AddressSearch> search_;
};

}  // namespace screens

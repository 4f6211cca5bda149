#pragma once

#include <memory>

#include "backend/result.hpp"
#include "platform/engine/native_node.hpp"
#include "screens/common/drawer_screen.hpp"

namespace screens {

// A message to the service's support staff, from a signed-in user of
// either kind: typed into a framed box and sent with the user's e-mail
// address and name. The app keeps no copy.
class Support final : public DrawerScreen {
 public:
  explicit Support(core::App& app) : DrawerScreen(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // The submit button: sends the box's text under "Sending Message".
  void sendMessage();

 private:
  void onSent(const backend::Result& result);

  std::shared_ptr<engine::TextBoxNode> message_;
};

}  // namespace screens

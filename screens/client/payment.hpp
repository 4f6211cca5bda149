#pragma once

#include <array>

#include "platform/engine/text.hpp"
#include "platform/engine/widgets/button.hpp"
#include "screens/client/overlay_parents.hpp"
#include "screens/common/drawer_screen.hpp"

namespace screens {

// The card on file, masked, with a button to replace it; or, with none, a
// prompt and a button to add one. Reached from the drawer's PAYMENT.
class Payment final : public DrawerScreen, public CardParent {
 public:
  explicit Payment(core::App& app) : DrawerScreen(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void gotcard() override;

 private:
  void showCard();

  engine::GroupPtr noCard_;
  engine::GroupPtr cardView_;
  std::array<engine::TextPtr, 5> cardTexts_{};  // name, number, code, expiry, postal code
};

}  // namespace screens

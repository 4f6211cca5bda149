#pragma once

#include <array>
#include <memory>

#include "platform/engine/text.hpp"
#include "platform/engine/widgets/button.hpp"
#include "screens/client/overlay_parents.hpp"
#include "backend/result.hpp"
#include "screens/common/drawer_screen.hpp"
#include "screens/common/money_rows.hpp"

namespace screens {

// The card on file, masked, with a button to replace it; or, with none, a
// prompt and a button to add one. Under it the Client's receipts, each
// charge and refund newest first ("getReceipts"). Reached from the
// drawer's PAYMENT.
class Payment final : public DrawerScreen, public CardParent {
 public:
  explicit Payment(core::App& app) : DrawerScreen(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void gotcard() override;

 private:
  void showCard();
  void requestReceipts();
  void onReceipts(backend::Result& result);

  engine::GroupPtr noCard_;
  engine::GroupPtr cardView_;
  std::array<engine::TextPtr, 5> cardTexts_{};  // name, number, code, expiry, postal code
  std::unique_ptr<MoneyRows> receipts_;
};

}  // namespace screens

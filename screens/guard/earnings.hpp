#pragma once

#include <memory>

#include "backend/result.hpp"
#include "core/money_answers.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/widgets/button.hpp"
#include "screens/common/drawer_screen.hpp"
#include "screens/common/money_rows.hpp"

namespace screens {

// The Guard's earnings, from the drawer's EARNINGS: the total of the week
// (Monday to Sunday at the events' place), where the payout account stands
// with a button that opens the card processor's set-up page while it is
// not ready, and the completed jobs newest first, each with its hours, pay
// and state ("getEarnings").
class Earnings final : public DrawerScreen {
 public:
  explicit Earnings(core::App& app) : DrawerScreen(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

 private:
  void requestEarnings();
  void onEarnings(backend::Result& result);
  void draw(const core::Earnings& earnings);
  void openSetup();
  void onSetup(backend::Result& result);

  engine::TextPtr weekTitle_;
  engine::TextPtr weekTotal_;
  engine::TextPtr payoutText_;
  engine::ButtonPtr setupButton_;
  std::unique_ptr<MoneyRows> jobs_;
};

}  // namespace screens

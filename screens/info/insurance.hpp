#pragma once

#include "screens/common/drawer_screen.hpp"
#include "screens/info/page_stack.hpp"

namespace screens {

// The insurance notice, reached from the Client's drawer: one page image
// in a scroll view.
class Insurance final : public DrawerScreen {
 public:
  static constexpr PageSet kPages{"gfx/insurance", ".png", 1, 318, 412.5, false};

  explicit Insurance(core::App& app) : DrawerScreen(app) {}

  void create(const engine::SceneEvent& event) override;
};

}  // namespace screens

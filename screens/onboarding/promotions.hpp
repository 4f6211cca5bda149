#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/result.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "screens/common/drawer_screen.hpp"

namespace screens {

// The service's active promotions as a scrolling column of pictures; a
// touch on one opens its link in the browser. RELOAD asks the backend for
// the active promotions again.
class Promotions final : public DrawerScreen {
 public:
  static constexpr const char* kLoading = "Loading Promos";

  explicit Promotions(core::App& app) : DrawerScreen(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

  // RELOAD: the active promotions again from the backend.
  void UpdatePromos();
  // Fills the scroll area from promo_data (emptying it first).
  void fill_scroll();
  // Takes out everything put into the scroll area, also what is gone already.
  void emptyScroll();

 private:
  void queryPromos();
  void promosLoaded(const backend::Result& result);
  void addPromotion(const core::Record& promo, double top);
  bool onPromotionTouch(const engine::TouchEvent& event, engine::RectShape& rect, const std::string& link);

  engine::ScrollViewPtr scroll_;
  double scrollWidth_ = 0;
  std::optional<int> pressed_;  // the touch that began on a promotion, while it may open it
  // What fill_scroll put into the scroll area; kept between visits.
  std::vector<std::weak_ptr<engine::DisplayObject>> items_;
};

}  // namespace screens

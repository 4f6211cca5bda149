#pragma once

// What every screen reachable from the side-menu drawer shares: its content
// in one container that slides off the drawer and back, the menu button,
// and the background touch sink. Screens usually derive from DrawerScreen,
// which applies these rules for them; the free functions serve the screens
// that cannot.

#include <functional>

#include "core/app.hpp"
#include "core/side_menu.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/scene.hpp"
#include "platform/engine/touch_event.hpp"
#include "platform/engine/widgets/button.hpp"

namespace screens {

using core::kDrawerOffset;

// Swallows the touch: given to full-size backgrounds so that touches never
// fall through to the drawer or the screen beneath.
bool onBgTouch(const engine::TouchEvent& event);

// Opens the drawer when the screen's container stands at x 0 (slides it to
// 280 in 500 ms, overshooting), closes it otherwise (back to 0 in 200 ms);
// list_offset changes at once. The drawer is made opaque again.
void process_list(core::App& app, const engine::DisplayPtr& container);

// A container of the content size, its top-left corner at (0, 0) of `view`.
engine::ContainerPtr newDrawerContainer(core::App& app, engine::Group& view);

// The header's menu button at its left end, toggling the drawer under
// `container`; `first`, when given, runs before the drawer moves.
engine::ButtonPtr addMenuButton(core::App& app, engine::Group& group, const engine::DisplayPtr& container,
                                std::function<void()> first = {});

// Show, "will": the container stands at list_offset (280 when the screen was
// chosen from the open drawer).
void drawerScreenWillShow(core::App& app, engine::DisplayObject& container);
// Show, "did": a fade in when the drawer is closed; else the screen slides
// over the drawer and closes it.
void drawerScreenDidShow(core::App& app, const engine::DisplayPtr& container);

// A screen reachable from the side-menu drawer: its content lives in one
// container that slides off the drawer and back, and its show handling
// follows the drawer's rules (the container at list_offset in "will", a fade
// in or the slide closing the drawer in "did"). Screens build their content
// into container() from create and call DrawerScreen::show when they
// override show.
class DrawerScreen : public engine::Scene {
 public:
  explicit DrawerScreen(core::App& app) : app_(app) {}

  void show(const engine::SceneEvent& event) override;

 protected:
  // Makes the content container; call first in create.
  engine::Container& makeContainer();
  // The header's menu button that opens and closes the drawer; add it after
  // the header so that it stands on top. `first` runs before each move.
  void addMenuButton(std::function<void()> first = {});
  engine::Container& container() const { return *container_; }

  core::App& app_;

 private:
  engine::ContainerPtr container_;
};

}  // namespace screens

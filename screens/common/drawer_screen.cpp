#include "screens/common/drawer_screen.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "core/app.hpp"
#include "platform/engine/shapes.hpp"

namespace screens {
namespace {

constexpr port::Millis kOpenTime = 500;
constexpr port::Millis kCloseTime = 200;
constexpr port::Millis kFade = 400;
// Over the screen while the drawer is open: the strip of the screen left
// uncovered takes no touch but the one that closes the drawer.
constexpr const char* kShieldId = "drawerShield";

void removeShield(engine::Group& container) {
  const std::vector<engine::DisplayPtr> children = container.children();
  for (const engine::DisplayPtr& child : children) {
    if (child && child->id() == kShieldId) child->removeSelf();
  }
}

void addShield(core::App& app, engine::Group& container) {
  removeShield(container);
  const qx::QX& kit = app.qx();
  engine::RectPtr shield =
      app.display().newRect((kit.ScreenLeft + kit.ScreenRight) / 2, (kit.ScreenTop + kit.ScreenBottom) / 2,
                            kit.ScreenRight - kit.ScreenLeft, kit.ScreenBottom - kit.ScreenTop, &container);
  shield->setId(kShieldId);
  shield->setAlpha(0);
  shield->setHitTestable(true);
  std::weak_ptr<engine::DisplayObject> target = container.shared_from_this();
  std::weak_ptr<engine::DisplayObject> self = shield;
  shield->setTouchListener([&app, target, self](const engine::TouchEvent& event) {
    const engine::DisplayPtr me = self.lock();
    // A tap that began on the strip closes; one that only ends there does not.
    if (event.phase == engine::TouchPhase::Ended && me && me->contentBounds().contains({event.xStart, event.yStart})) {
      process_list(app, target.lock());
    }
    return true;
  });
}

}  // namespace

bool onBgTouch(const engine::TouchEvent& /*event*/) { return true; }

void process_list(core::App& app, const engine::DisplayPtr& container) {
  if (!container) return;
  core::Session& s = app.session();
  if (core::SideMenu* menu = app.sideMenu()) menu->setShown(true);

  // The slide is the only transition a screen's container has; a press
  // during a slide turns it round from where it stands.
  engine::Transitions& transitions = app.runtime().transitions();
  transitions.cancelAll(*container);
  auto* group = dynamic_cast<engine::Group*>(container.get());
  if (container->x() == 0) {
    transitions.to(container, {{engine::Prop::X, kDrawerOffset}},
                   {.time = kOpenTime, .easing = engine::Easing::OutBack});
    s.list_offset = kDrawerOffset;
    // Closed again by a tap on the strip of the screen still in view, or by
    // the back key.
    if (group != nullptr) addShield(app, *group);
    if (core::SideMenu* menu = app.sideMenu()) {
      std::weak_ptr<engine::DisplayObject> target = container;
      menu->setCloser([&app, target] { process_list(app, target.lock()); });
    }
  } else {
    transitions.to(container, {{engine::Prop::X, 0}}, {.time = kCloseTime, .easing = engine::Easing::Linear});
    s.list_offset = 0;
    if (group != nullptr) removeShield(*group);
    if (core::SideMenu* menu = app.sideMenu()) menu->setCloser(nullptr);
  }
}

engine::ContainerPtr newDrawerContainer(core::App& app, engine::Group& view) {
  const qx::QX& kit = app.qx();
  engine::ContainerPtr container = app.display().newContainer(kit.dCW, kit.dCH, &view);
  container->setAnchor(0, 0);
  container->setPosition(0, 0);
  return container;
}

engine::ButtonPtr addMenuButton(core::App& app, engine::Group& group, const engine::DisplayPtr& container,
                                std::function<void()> first) {
  const qx::QX& kit = app.qx();
  // Held weakly because the button may sit inside this same container, and a strong reference
  // would then keep both alive. Once it is gone, process_list gets null and returns.
  std::weak_ptr<engine::DisplayObject> target = container;
  engine::ButtonPtr button = kit.buttonWidget(
      3, &group, 0, 0, "menu_up@2x", "menu_down@2x",
      [&app, target, first = std::move(first)](engine::Button&) {
        if (first) first();
        process_list(app, target.lock());
      },
      {.id = "menu"});
  // Its top-left corner at the visible area's.
  const port::Size size = button->image() ? button->image()->size() : port::Size{};
  // Placed by its centre: an image of 40 by 30 puts it 20 right of and 15 below the corner.
  button->setPosition(kit.ScreenLeft + size.width / 2, kit.ScreenTop + size.height / 2);
  return button;
}

void drawerScreenWillShow(core::App& app, engine::DisplayObject& container) {
  container.setX(app.session().list_offset);
}

void drawerScreenDidShow(core::App& app, const engine::DisplayPtr& container) {
  if (app.session().list_offset == 0) {
    app.qx().FadeIn(kFade);
  } else {
    // The "will" step left the container at the offset, not at 0, so this call takes the closing
    // branch.
    process_list(app, container);
  }
}

void DrawerScreen::show(const engine::SceneEvent& event) {
  if (!container_) return;
  if (event.phase == engine::Phase::Will) {
    drawerScreenWillShow(app_, *container_);
  } else {
    drawerScreenDidShow(app_, container_);
  }
}

engine::Container& DrawerScreen::makeContainer() {
  container_ = newDrawerContainer(app_, view());
  return *container_;
}

void DrawerScreen::addMenuButton(std::function<void()> first) {
  screens::addMenuButton(app_, *container_, container_, std::move(first));
}

}  // namespace screens

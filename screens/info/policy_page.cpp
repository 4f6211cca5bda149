/*
 * Opens a policy as an overlay by its scene name and builds that overlay's content from the Policy
 * it was given. The same slide time serves for opening and closing.
 */
#include "screens/info/policy_page.hpp"

#include "screens/common/drawer_screen.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kSlide = 500;

}  // namespace

void showPolicyPage(core::App& app, const std::string& name) {
  app.scenes().showOverlay(name, {.effect = engine::SceneEffect::FromBottom, .time = kSlide, .isModal = true});
}

void PolicyPage::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  container_ = newDrawerContainer(app_, view());
  const double top = addScreenChrome(app_, *container_, policy_.title);

  auto done = kit.buttonWidget(1, container_.get(), 0, 0, "done_up@2x", "done_down@2x",
                               [this](engine::Button&) {
                                 app_.scenes().hideOverlay(engine::SceneEffect::SlideDown, kSlide);
                               },
                               {.id = "done"});
  // The button is created at 0, 0 and moved once its size is known, so that it fits into the top
  // right corner. Without an image the size is zero and its centre lands on the corner itself.
  const port::Size size = done->image() ? done->image()->size() : port::Size{};
  done->setPosition(kit.ScreenRight - size.width / 2, kit.ScreenTop + size.height / 2);

  addPageStack(app_, *container_, policy_.pages, top);
}

void PolicyPage::show(const engine::SceneEvent& event) {
  // Done before the overlay comes into sight, and not repeated in the Did phase.
  if (event.phase == engine::Phase::Will) drawerScreenWillShow(app_, *container_);
}

}  // namespace screens

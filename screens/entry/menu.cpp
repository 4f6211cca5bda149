/*
 * Builds the welcome page from a small table of buttons, each of which fades out to the screen its
 * row names. Once the page is fully shown, the event countdown is stopped and the curtain opens.
 */
#include "screens/entry/menu.hpp"

#include <string>

namespace screens {
namespace {

constexpr port::Millis kFade = 400;

}  // namespace

void Menu::create(const engine::SceneEvent& /*event*/) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();

  auto background = display.newImageRect("gfx/splash_bg.png", 420, 610, &view());
  background->setPosition(kit.ScreenCenterX, kit.ScreenCenterY);
  background->setTouchListener([](const engine::TouchEvent&) { return true; });

  auto logo = view().insert(kit.qxImageRect(4, kit.ScreenCenterX, kit.ScreenCenterY - 30, "HVX_logo_305x388"));
  logo->setScale(1.3);

  struct Choice {
    int sheet;
    // Distance of the button's middle from the bottom of the visible area, so the buttons keep
    // their place at the lower edge on screens of any height: 35 means ScreenBottom - 35.
    double aboveBottom;
    const char* up;
    const char* down;
    const char* target;
  };
  const Choice choices[] = {
      {9, 35, "signup_longbox_guard_up@2x", "signup_longbox_guard_down@2x", "registerguard"},
      {9, 95, "signup_longbox_client_up@2x", "signup_longbox_client_down@2x", "registerclient"},
      {1, 180, "sign_in_up@2x", "sign_in_down@2x", "signin"},
  };
  for (const Choice& choice : choices) {
    // The name serves as both the button's id and the screen to go to. The handler holds its own
    // copy, since the table ends with create while the button lives on.
    const std::string target = choice.target;
    kit.buttonWidget(choice.sheet, &view(), kit.ScreenCenterX, kit.ScreenBottom - choice.aboveBottom, choice.up,
                     choice.down, [this, target](engine::Button&) { app_.qx().FadeOut(kFade, target); },
                     {.id = target});
  }
}

void Menu::show(const engine::SceneEvent& event) {
  if (event.phase != engine::Phase::Did) return;
  // Done on each completed show, so coming back to the menu stops the countdown again.
  app_.stopEventCoundown();
  app_.qx().FadeIn(kFade);
}

}  // namespace screens

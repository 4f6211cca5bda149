/*
 * Builds the common part of the status screens and moves on from them. On the did phase, show
 * takes the wait overlay down, applies the drawer's rules and calls arrived last, so a derived
 * screen sets its buttons after both. A derived create calls buildChrome first, since it makes the
 * container that addHeaderMove and addNote write into.
 */
#include "screens/onboarding/status_screen.hpp"

#include <string>

#include "core/sign_out.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr double kPictureGap = 20;  // between the title bar and the picture

}  // namespace

void StatusScreen::show(const engine::SceneEvent& event) {
  if (event.phase == engine::Phase::Did) app_.qx().waitOff();
  DrawerScreen::show(event);
  if (event.phase == engine::Phase::Did) arrived();
}

double StatusScreen::buildChrome(const char* title, int pictureSheet, const char* pictureFrame) {
  qx::QX& kit = app_.qx();
  engine::Container& content = makeContainer();
  const double top = addScreenChrome(app_, content, title);
  signOut_ = addCornerButton(app_, content, Corner::TopLeft, 7, "signout_up@2x", "signout_down@2x", "signout",
                             [this] { core::signOut(app_); });
  auto picture = content.insert(kit.qxImageRect(pictureSheet, kit.ScreenCenterX, top + kPictureGap, pictureFrame, 0.5, 0));
  // The picture is anchored at its top edge, so y plus height is its bottom.
  return picture->y() + picture->height();
}

engine::ButtonPtr StatusScreen::addHeaderMove(const char* up, const char* down, const char* id, const char* target) {
  // The callback outlives this call, so it keeps its own copy of the name.
  const std::string name = target;
  return addCornerButton(app_, container(), Corner::TopRight, 7, up, down, id, [this, name] { moveTo(name); });
}

engine::TextPtr StatusScreen::addNote(const char* text, double y) {
  return addEntryText(app_, container(), text, 12, app_.qx().ScreenCenterX, y, {1, 1, 1, 1}, 300);
}

void StatusScreen::moveTo(const std::string& target) { app_.qx().FadeOut(kFade, target); }

}  // namespace screens

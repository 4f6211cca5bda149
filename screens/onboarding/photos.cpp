/*
 * Builds a page that stays the same once created: the picture and the text are placed from the
 * screen's top, and DONE hides the overlay instead of fading to another scene by name.
 */
#include "screens/onboarding/photos.hpp"

#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kSlide = 500;
constexpr double kPictureWidth = 299;
constexpr double kPictureHeight = 329;
constexpr double kPictureCentre = 240;  // below the screen's top
constexpr double kTextGap = 36;         // from the picture's bottom to the text's centre

}  // namespace

void Photos::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  addScreenChrome(app_, view(), "P |2| H |2| O |2| T |2| O |2| S");
  addCornerButton(app_, view(), Corner::TopRight, 1, "done_up@2x", "done_down@2x", "photos-done",
                  [this] { app_.scenes().hideOverlay(engine::SceneEffect::SlideDown, kSlide); });
  auto picture = app_.display().newImageRect("gfx/photo_directions.png", kPictureWidth, kPictureHeight, &view());
  picture->setPosition(kit.ScreenCenterX, kit.ScreenTop + kPictureCentre);
  // The text's centre comes out at 240 + 329 / 2 + 36 = 440.5 units below the screen's top.
  addEntryText(app_, view(), kDirections, 16, kit.ScreenCenterX,
               kit.ScreenTop + kPictureCentre + kPictureHeight / 2 + kTextGap, {1, 1, 1, 1}, 300);
}

}  // namespace screens

/*
 * Builds the consent box as one group: a half-dark layer, the box picture, a title, a text and
 * three buttons, placed by offsets from the screen's centre. The buttons only run the actions
 * handed in. Once built, the group is neither shown nor hidden again from here, so that is up to
 * whoever holds the returned pointer.
 */
#include "screens/onboarding/consent_box.hpp"

#include "screens/common/drawer_screen.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr double kBoxWidth = 254;
constexpr double kBoxHeight = 256;
constexpr double kTitleAbove = 110;  // of the centre
constexpr double kTextAbove = 40;
// OK above CANCEL above TERMS, as on the registration's consent box, so that
// the same button stands in the same place in both.
constexpr double kOkBelow = 14;
constexpr double kCancelBelow = 64;
// The picture's lower edge lies 256 / 2 = 128 below the centre, so TERMS at 104 keeps 24 units to
// it.
constexpr double kTermsBelow = 104;

}  // namespace

engine::GroupPtr addConsentBox(core::App& app, engine::Group& group, ConsentActions actions) {
  const engine::Display& display = app.display();
  qx::QX& kit = app.qx();
  const double cx = kit.ScreenCenterX;
  const double cy = kit.ScreenCenterY;

  auto box = display.newGroup(&group);
  auto shade = display.newRect(cx, cy, kit.ScreenRight - kit.ScreenLeft, kit.ScreenBottom - kit.ScreenTop, box.get());
  shade->setFillColor({0, 0, 0, 0.5});
  shade->setTouchListener(onBgTouch);
  shade->setModal(true);
  display.newImageRect("gfx/notification_box.png", kBoxWidth, kBoxHeight, box.get())->setPosition(cx, cy);
  addEntryText(app, *box, kConsentTitle, 16, cx, cy - kTitleAbove, qx::kAccentOnCream);
  addEntryText(app, *box, kConsentText, 12, cx, cy - kTextAbove, {0, 0, 0, 1}, 240);

  const auto button = [&](int sheet, const char* up, const char* down, double below, const char* id,
                          std::function<void()> action) {
    // The handler runs after this function has returned, so it owns its action by move and borrows
    // none of the locals.
    kit.buttonWidget(sheet, box.get(), cx, cy + below, up, down,
                     [action = std::move(action)](engine::Button&) {
                       // An action left empty makes its button do nothing; calling an empty
                       // std::function would throw.
                       if (action) action();
                     },
                     {.id = id});
  };
  button(6, "terms_btn_up@2x", "terms_btn_down@2x", kTermsBelow, "consent-terms", std::move(actions.terms));
  button(7, "cancel_btn_up@2x", "cancel_btn_down@2x", kCancelBelow, "consent-cancel", std::move(actions.cancel));
  button(7, "okay_up@2x", "okay_down@2x", kOkBelow, "consent-ok", std::move(actions.ok));
  box->setVisible(false);
  return box;
}

}  // namespace screens

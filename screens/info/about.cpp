/*
 * Builds the about page once, in create: the title and menu button, the paragraphs hung from the
 * top of the screen, and the policy buttons measured up from its bottom. Both groups are driven by
 * tables, so their layout is changed there and not in the loops.
 */
#include "screens/info/about.hpp"

#include <string>

#include "screens/common/drawer_screen.hpp"
#include "screens/common/screen_chrome.hpp"
#include "screens/info/policy_page.hpp"

namespace screens {
namespace {

// Top edge of each paragraph below the top of the screen, matched by position to kParagraphs; the
// two arrays must keep the same length.
constexpr double kParagraphTops[] = {80, 130, 214, 280};

struct PolicyButton {
  int sheet;
  const char* up;
  const char* down;
  const char* page;
  double aboveBottom;  // of its centre
};
constexpr PolicyButton kPolicyButtons[] = {
    {2, "cancellation_btn_up@2x", "cancellation_btn_down@2x", "cancel", 90},
    {6, "privacy_btn_up@2x", "privacy_btn_down@2x", "privacy", 60},
    {6, "terms_btn_up@2x", "terms_btn_down@2x", "terms", 30},
};

}  // namespace

void About::create(const engine::SceneEvent& /*event*/) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();
  engine::Container& content = makeContainer();
  addScreenChrome(app_, content, "A |2| B |2| O |2| U |2| T |10| U |2| S");
  addMenuButton();

  engine::TextStyle style;
  style.font = "Roboto-Thin";
  style.fontSize = 14;
  style.align = engine::TextAlign::Left;
  style.wrapWidth = 300;
  for (std::size_t i = 0; i < std::size(kParagraphs); ++i) {
    auto paragraph = display.newText(kParagraphs[i], style, &content);
    paragraph->setAnchor(0.5, 0);
    paragraph->setPosition(kit.ScreenCenterX, kit.ScreenTop + kParagraphTops[i]);
  }

  // The page name serves as the button's id and as the name of the overlay to open. Each handler
  // holds its own copy of it.
  for (const PolicyButton& button : kPolicyButtons) {
    const std::string page = button.page;
    kit.buttonWidget(button.sheet, &content, kit.ScreenCenterX, kit.ScreenBottom - button.aboveBottom,
                     button.up, button.down, [this, page](engine::Button&) { showPolicyPage(app_, page); },
                     {.id = page});
  }
}

}  // namespace screens

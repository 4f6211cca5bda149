#include "qxlibs/wait_overlay.hpp"

#include <algorithm>

namespace qx {
namespace {

constexpr double kShadeWidth = 840;
constexpr double kShadeHeight = 1220;
constexpr double kShadeAlpha = 0.75;
constexpr double kSpinnerRight = 124;  // of the centre
constexpr double kTextLeft = 70;       // of the centre
constexpr double kTextFontSize = 18;
constexpr double kSmallestFontSize = 11;
constexpr double kTextInset = 10;      // from the box's left edge
constexpr double kTextToSpinner = 8;   // from the spinner's left edge
constexpr int kSpinnerFrames = 8;

// A null sheet, or a name the sheet does not have, gives the fallback number.
int frameOf(const engine::SheetPtr& sheet, const std::string& name, int fallback) {
  return sheet ? sheet->frameNumber(name).value_or(fallback) : fallback;
}

}  // namespace

WaitOverlay::WaitOverlay(const engine::Display& display, const engine::SheetPtr& sheet1,
                         port::Size content)
    : group_(display.newGroup()) {
  const double cx = content.width / 2;
  const double cy = content.height / 2;
  centreX_ = cx;

  shade_ = display.newRect(cx, cy, kShadeWidth, kShadeHeight, group_.get());
  shade_->setFillColor({0, 0, 0, 1});
  shade_->setAlpha(kShadeAlpha);
  shade_->setTouchListener([](const engine::TouchEvent&) { return true; });
  shade_->setModal(true);

  box_ = display.newFrame(sheet1, frameOf(sheet1, "info_box@2x", 19), group_.get());
  box_->setPosition(cx, cy);

  const engine::SpriteSequence spin{.name = "loading",
                                    .start = frameOf(sheet1, "loading_00000", 20),
                                    .count = kSpinnerFrames,
                                    .time = 1000,
                                    .loopCount = 0};
  spinner_ = display.newSprite(sheet1, {spin}, group_.get());
  spinner_->setPosition(cx + kSpinnerRight, cy);

  engine::TextStyle style;
  style.font = "Roboto-Thin";
  style.fontSize = kTextFontSize;
  text_ = display.newText("", style, group_.get());
  text_->setPosition(cx - kTextLeft, box_->y());

  setShown(false);
}

void WaitOverlay::show(const std::string& text) {
  text_->setText(text);
  placeText();
  setShown(true);
}

// Centred 70 units left of the centre, unless that would put it on the
// box's edge: a long text moves right as far as the spinner allows, and one
// longer still gets smaller until it fits between the two.
void WaitOverlay::placeText() {
  text_->setFontSize(kTextFontSize);
  text_->setX(centreX_ - kTextLeft);
  if (box_->width() <= 0) return;  // no box drawn: nothing to keep clear of
  const double left = box_->x() - box_->width() / 2 + kTextInset;
  const double right = spinner_->x() - spinner_->width() / 2 - kTextToSpinner;
  const double room = right - left;
  if (text_->width() > room && text_->width() > 0) {
    text_->setFontSize(std::max(kSmallestFontSize, kTextFontSize * room / text_->width()));
  }
  const double half = text_->width() / 2;
  const double centre = std::min(std::max(centreX_ - kTextLeft, left + half), std::max(left + half, right - half));
  text_->setX(centre);
}

void WaitOverlay::hide() { setShown(false); }

void WaitOverlay::setShown(bool shown) {
  shown_ = shown;
  shade_->setVisible(shown);
  box_->setVisible(shown);
  spinner_->setVisible(shown);
  text_->setVisible(shown);
  if (shown) {
    spinner_->play();
  } else {
    spinner_->pause();
  }
}

}  // namespace qx

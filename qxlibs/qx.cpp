/*
 * Gives the screens one object for sheet pictures, buttons, spaced titles, the wait overlay, the
 * curtain and local files. The constructor works out the screen metrics and loads the sheets,
 * which the factories then look up by number. Init must follow before the overlay and the curtain
 * exist; until then the wait calls do nothing and the fades finish at once. Storage and download
 * calls pass on to the free functions of this namespace, with the device's directories filled in.
 */
#include "qxlibs/qx.hpp"

#include <utility>

#include "assets/image_sheet_conversion.hpp"
#include "assets/sheets.hpp"
#include "qxlibs/spaced_title.hpp"

namespace qx {
namespace {

constexpr const char* kButtonFont = "FuturaLT";
constexpr const char* kDefaultWaitText = "Sending Data ...";
constexpr port::Color kWhite{1, 1, 1, 1};
constexpr port::Color kBlack{0, 0, 0, 1};

}  // namespace

// The far edges mirror the near ones, which takes the margins around the content to be equal on
// both sides. With a content height of 480 and an origin y of -44, ScreenTop is -44 and
// ScreenBottom is 480 + 44 = 524.
QX::QX(engine::Runtime& runtime, Print print) : runtime_(runtime), print_(std::move(print)) {
  const engine::ContentMapping& mapping = runtime_.stage().mapping();
  const port::Point origin = mapping.screenOrigin();
  dCW = mapping.contentSize.width;
  dCH = mapping.contentSize.height;
  ScreenTop = origin.y;
  ScreenLeft = origin.x;
  ScreenBottom = dCH - ScreenTop;
  ScreenRight = dCW - ScreenLeft;
  ScreenCenterX = dCW / 2;
  ScreenCenterY = dCH / 2;

  // Sheet numbers start at 1 and index the arrays directly. A number without a descriptor leaves
  // its sheet null, and at() throws if kSheetCount outgrows the ten slots.
  for (int n = 1; n <= assets::kSheetCount; ++n) {
    const assets::SheetDescriptor* info = assets::sheetInfo(n);
    mySheetsInfo.at(static_cast<std::size_t>(n)) = info;
    if (info != nullptr) {
      mySheets.at(static_cast<std::size_t>(n)) =
          assets::makeImageSheet(*info, runtime_.device().directories().resources);
    }
  }
}

// The curtain takes its own rectangle off the stage as it is destroyed, while the overlay's group
// is removed here by hand. Both are null if Init never ran.
QX::~QX() {
  curtain_.reset();
  if (waitOverlay_) waitOverlay_->group()->removeSelf();
}

// Calling an empty std::function throws, hence the test.
void QX::print(const std::string& line) const {
  if (print_) print_(line);
}

void QX::Init() {
  // The curtain is made after the overlay, so its presence marks that both exist.
  if (curtain_) return;
  const port::Size content{dCW, dCH};
  waitOverlay_ = std::make_unique<WaitOverlay>(display(), mySheets[1], content);
  curtain_ = std::make_unique<Curtain>(runtime_, content);
  wait_back = waitOverlay_->box();

  // Right above the screens, the curtain over the wait overlay.
  engine::Stage& stage = runtime_.stage();
  // With the screens' layer at index 1, the overlay goes to 2 and the curtain to 3. The overlay
  // has to go in first, because the curtain's index counts on it being there.
  const auto above = static_cast<std::size_t>(stage.indexOf(runtime_.sceneLayer()) + 1);
  stage.insertAt(above, waitOverlay_->group());
  stage.insertAt(above + 1, curtain_->rect());
}

// Factories ------------------------------------------------------------------

const engine::SheetPtr& QX::sheetOf(int sheet) const {
  // Slot 0 is never filled here and stands for "no sheet". Returning that member rather than a
  // temporary keeps the returned reference valid.
  return sheet >= 1 && sheet <= assets::kSheetCount ? mySheets.at(static_cast<std::size_t>(sheet))
                                                    : mySheets[0];
}

engine::ButtonPtr QX::placeButton(engine::ButtonOptions options, engine::Group* group) const {
  engine::ButtonPtr button = engine::Button::create(runtime_, std::move(options));
  if (group != nullptr) group->insert(button);
  return button;
}

engine::ImagePtr QX::qxImageRect(int sheet, double x, double y, const std::string& frame,
                                 std::optional<double> anchorX,
                                 std::optional<double> anchorY) const {
  const engine::SheetPtr& images = sheetOf(sheet);
  // A missing sheet and an unknown frame name both end as number 0, so newFrame is called in
  // either case.
  const int number = images ? images->frameNumber(frame).value_or(0) : 0;
  engine::ImagePtr image = display().newFrame(images, number);
  image->setPosition(x, y);
  // One anchor given alone leaves the other at the middle: an anchorX of 0 without anchorY gives
  // (0, 0.5).
  if (anchorX || anchorY) image->setAnchor(anchorX.value_or(0.5), anchorY.value_or(0.5));
  return image;
}

engine::ButtonPtr QX::buttonWidget(int sheet, engine::Group* group, double x, double y,
                                   const std::string& normal, const std::string& pressed,
                                   ButtonHandler onRelease, ButtonExtras extras) const {
  engine::ButtonOptions options{
      .id = std::move(extras.id),
      .x = x,
      .y = y,
      .sheet = sheetOf(sheet),
      .normalFrame = normal,
      .pressedFrame = pressed,
      .label = {.text = std::move(extras.label),
                .font = extras.font.value_or(kButtonFont),
                .fontSize = 32,
                .color = kWhite,
                .pressedColor = kBlack,
                .yOffset = -3},
      .onRelease = std::move(onRelease),
  };
  return placeButton(std::move(options), group);
}

// Unlike in buttonWidget, the label stays white while pressed, so only the pressed frame marks the
// press.
engine::ButtonPtr QX::buttonWidget2(int sheet, engine::Group* group, double x, double y,
                                    const std::string& normal, const std::string& pressed,
                                    ButtonHandler onRelease, ButtonExtras extras) const {
  engine::ButtonOptions options{
      .id = std::move(extras.id),
      .x = x,
      .y = y,
      .anchorX = 0,
      .sheet = sheetOf(sheet),
      .normalFrame = normal,
      .pressedFrame = pressed,
      .label = {.text = std::move(extras.label),
                .font = extras.font.value_or(kButtonFont),
                .fontSize = extras.fontSize.value_or(15),
                .color = kWhite,
                .pressedColor = kWhite,
                .align = engine::TextAlign::Left,
                .inset = extras.labelOffset.value_or(50),
                .yOffset = -1},
      .onRelease = std::move(onRelease),
  };
  return placeButton(std::move(options), group);
}

// Words are taken in reading order in both directions, so with "left" the first word ends up
// rightmost. For x = 100, a first word 40 wide and a gap of 10, the second word's left edge is at
// 150 when running rightwards, and its right edge is at 50 when running leftwards.
void QX::modText(engine::Group& group, const std::string& text, double fontSize, double x,
                 double y, const std::string& font, const std::string& align,
                 std::optional<port::Color> color) const {
  const bool leftwards = align == "left";
  engine::TextStyle style;
  style.font = font;
  style.fontSize = fontSize;
  double at = x;
  for (const TitleWord& word : parseSpacedTitle(text)) {
    engine::TextPtr piece = display().newText(word.text, style, &group);
    if (color) piece->setColor(*color);
    // The anchor is the edge the run starts from, so `at` needs no correction for the word's own
    // width.
    piece->setAnchor(leftwards ? 1 : 0, 1);
    piece->setPosition(at, y);
    // The width is known only once the piece has been made with its font and size, so the position
    // of the next word cannot be worked out beforehand.
    const double step = piece->width() + word.gapAfter;
    at = leftwards ? at - step : at + step;
  }
}

// Wait overlay and curtain -----------------------------------------------------

void QX::waitOn(std::optional<std::string> text) {
  // Only an absent text selects the default; an empty string that is given is passed on as it is.
  if (waitOverlay_) waitOverlay_->show(text.value_or(kDefaultWaitText));
}

void QX::waitOff() {
  if (waitOverlay_) waitOverlay_->hide();
}

bool QX::isWaiting() const { return waitOverlay_ && waitOverlay_->isShown(); }

// Without a curtain `done` runs before this call returns, so a caller must have its state ready
// before calling.
void QX::FadeIn(port::Millis time, std::function<void()> done) {
  if (curtain_) {
    curtain_->fadeIn(time, std::move(done));
  } else if (done) {
    done();
  }
}

void QX::FadeOut(port::Millis time, const std::string& sceneName) {
  if (curtain_) {
    curtain_->fadeOut(time, sceneName);
  } else {
    runtime_.scenes().gotoScene(sceneName);
  }
}

void QX::FadeOutLocal(port::Millis time, std::function<void()> done) {
  if (curtain_) {
    curtain_->fadeOutLocal(time, std::move(done));
  } else if (done) {
    done();
  }
}

// The 1 matches the opaque state in which Init creates the curtain.
double QX::curtainAlpha() const { return curtain_ ? curtain_->alpha() : 1; }

// Storage ----------------------------------------------------------------------

bool QX::saveTable(const nlohmann::json& table, const std::string& file) const {
  // The qx:: prefix is needed here and in the calls below: inside the class the plain name finds
  // the member, which hides the free function.
  return qx::saveTable(directories(), table, file);
}

nlohmann::json QX::loadTable(const std::string& file) const {
  return qx::loadTable(directories(), file);
}

void QX::deleteFile(const std::string& file) const { print(qx::deleteFile(directories(), file)); }

bool QX::exists(const std::string& file, Dir dir) const {
  return qx::exists(directories(), file, dir);
}

std::filesystem::path QX::pathOf(const std::string& file, Dir dir) const {
  return qx::pathOf(directories(), file, dir);
}

// When pathOf can form no path it gives an empty one, and loadRemoteImage then returns without
// sending a request.
void QX::LoadRemoteImage(const engine::ImagePtr& target, const std::string& file,
                         const std::string& url, Dir dir, port::Headers headers) {
  loadRemoteImage(runtime_.device().http(), target, pathOf(file, dir), url, std::move(headers));
}

}  // namespace qx

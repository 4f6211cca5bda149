#include "screens/onboarding/guardprofile.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/record_fields.hpp"
#include "screens/common/screen_chrome.hpp"
#include "screens/onboarding/guard_avatar.hpp"
#include "screens/onboarding/star_row.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr double kAvatarY = 100;         // the picture's centre, below the screen's top
constexpr double kCardTop = 140;         // below the screen's top
constexpr double kCardWidth = 320;
constexpr double kCardHeight = 153;
constexpr double kNameBelow = 16;        // the name's top, below the card's top
constexpr double kKindBelow = 58;        // the kind of agent, under the name's rule
constexpr double kMobileBelow = 70;
constexpr double kMobileLeftOfCentre = 10;
constexpr double kStarsBelow = 124;
constexpr double kFirstStarLeft = 60;    // of the card's centre line
constexpr double kStarSpacing = 24;
constexpr double kEditBelow = 190;       // the edit button's centre, below the card's top
constexpr double kNoteAboveBottom = 40;  // of the note's centre

constexpr double kCountRightOfStars = 18;  // the count's left edge, right of the last star's centre

// The kind of agent that the guard's answers made it, by its jobType.
std::string kindLine(const core::Record& user) {
  static constexpr const char* kKinds[] = {"GUARD", "EXECUTIVE", "ARMED"};
  const std::int64_t kind = core::wholeOf(user, "jobType", 0);
  return kind >= 1 && kind <= 3 ? std::string("Kind of agent: ") + kKinds[kind - 1] : std::string{};
}

// What the stars stand for: "No ratings yet", "1 rating", "12 ratings".
std::string ratingCountText(const core::Record& user) {
  const std::int64_t count = core::wholeOf(user, "totalratings");
  if (count <= 0) return "No ratings yet";
  return std::to_string(count) + (count == 1 ? " rating" : " ratings");
}

}  // namespace

void GuardProfile::create(const engine::SceneEvent& /*event*/) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();
  const core::Record& user = app_.session().myData;
  engine::Container& content = makeContainer();
  addScreenChrome(app_, content, "P |2| R |2| O |2| F |2| I |2| L |2| E");
  addMenuButton();

  loadGuardPhoto(app_, addGuardAvatar(app_, content, kit.ScreenCenterX, kit.ScreenTop + kAvatarY));

  const double cardTop = kit.ScreenTop + kCardTop;
  cardCenterX_ = kit.ScreenCenterX;
  auto card = display.newImageRect("gfx/profile_guard_box.png", kCardWidth, kCardHeight, &content);
  card->setAnchor(0.5, 0);
  card->setPosition(cardCenterX_, cardTop);

  engine::TextStyle style;
  style.fontSize = 20;
  style.align = engine::TextAlign::Center;
  auto name = display.newText(core::textOf(user, "firstName") + " " + core::textOf(user, "lastName"), style, &content);
  name->setAnchor(0.5, 0);
  name->setPosition(cardCenterX_, cardTop + kNameBelow);
  engine::TextStyle kindStyle{.fontSize = 13, .align = engine::TextAlign::Center, .color = qx::kAccent};
  auto kind = display.newText(kindLine(user), kindStyle, &content);
  kind->setAnchor(0.5, 0.5);
  kind->setPosition(cardCenterX_, cardTop + kKindBelow);
  kind->setId("agentKind");
  auto mobile = display.newText(core::textOf(user, "mobile"), style, &content);
  mobile->setAnchor(0.5, 0);
  mobile->setPosition(cardCenterX_ - kMobileLeftOfCentre, cardTop + kMobileBelow);
  starsY_ = cardTop + kStarsBelow;
  stars_ = display.newGroup(&content);

  const auto* sheet = kit.mySheetsInfo[7];
  const double boxWidth = sheet != nullptr ? sheet->getFrameWidth("begin_box_up@2x") : 0;
  kit.buttonWidget2(
      7, &content, kit.ScreenCenterX - boxWidth / 2, cardTop + kEditBelow, "begin_box_up@2x", "begin_box_down@2x",
      [this](engine::Button&) {
        app_.session().profile_edit = true;
        app_.qx().FadeOut(kFade, "location");
      },
      {.id = "edit", .label = kEditLabel, .fontSize = 12, .labelOffset = 20});

  addEntryText(app_, content, kNote, 14, kit.ScreenCenterX, kit.ScreenBottom - kNoteAboveBottom, {1, 1, 1, 1}, 300);
}

void GuardProfile::show(const engine::SceneEvent& event) {
  DrawerScreen::show(event);
  if (event.phase != engine::Phase::Did) return;
  drawStars(app_.session().myData);
  app_.backend().fetchCurrentUser(
      viewLifetime().guard([this](const backend::Result& result) { ratingFetched(result); }));
}

void GuardProfile::ratingFetched(const backend::Result& result) {
  if (!result.ok()) {
    // The rating already held stays. (An expired session never gets here:
    // the app signs the guard out wherever one is met.)
    app_.print("the rating could not be fetched: " + result.errorText());
    return;
  }
  drawStars(result.response);
}

void GuardProfile::drawStars(const core::Record& user) {
  stars_->removeAll();
  // A record without a rating shows no stars lit.
  const auto frames = starFrames(core::realOf(user, "guardRating"));
  double lastStar = cardCenterX_ - kFirstStarLeft;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    lastStar = cardCenterX_ - kFirstStarLeft + kStarSpacing * static_cast<double>(i);
    auto star = stars_->insert(app_.qx().qxImageRect(6, lastStar, starsY_, frames[i]));
    star->setId("star" + std::to_string(i + 1));
  }
  engine::TextStyle style;
  style.fontSize = 12;
  style.color = qx::kAccent;
  auto count = app_.display().newText(ratingCountText(user), style, stars_.get());
  count->setAnchor(0, 0.5);
  count->setPosition(lastStar + kCountRightOfStars, starsY_);
  count->setId("ratingCount");
}

}  // namespace screens

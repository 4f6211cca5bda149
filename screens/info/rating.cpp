#include "screens/info/rating.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "backend/encoding.hpp"
#include "core/guard_list.hpp"
#include "core/record_fields.hpp"
#include "screens/common/screen_chrome.hpp"
#include "screens/info/star_rule.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr port::Millis kRowsFade = 500;
constexpr double kFirstRow = 40;  // the first row's centre below the scroll area's top
constexpr double kRowSpacing = 70;
constexpr double kTailSpace = 60;
constexpr double kAvatarSize = 56;
constexpr double kAvatarMaskScale = 0.3;
constexpr double kDragToScroll = 10;
constexpr double kNameAbove = 24;  // the name's line above the stars' centre
constexpr double kNameGap = 10;    // between the avatar and the name
// The backend refuses the rating for good: the event or the guard is not
// one that can be rated (not found, forbidden, invalid).
bool refusedForGood(const backend::Result& result) {
  return result.is(backend::ServiceCode::ObjectNotFound) || result.is(backend::ServiceCode::OperationForbidden) ||
         result.is(backend::ServiceCode::ValidationError);
}

}  // namespace

void Rating::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  const double top = addScreenChrome(app_, view(), "R |2| A |2| T |2| I |2| N |2| G");
  addCornerButton(app_, view(), Corner::TopLeft, 1, "back_up@2x", "back_down@2x", "back",
                  [this] { app_.qx().FadeOut(kFade, "showrating"); });
  addCornerButton(app_, view(), Corner::TopRight, 2, "submit_corner_up@2x", "submit_corner_down@2x", "submit",
                  [this] { submit(); });

  scroll_ = engine::ScrollView::create(app_.runtime(), {.id = "guardRows",
                                                         .x = kit.ScreenCenterX,
                                                         .y = top,
                                                         .anchorY = 0,
                                                         .width = kit.dCW,
                                                         .height = kit.ScreenBottom - top,
                                                         .horizontalScroll = false});
  view().insert(scroll_);
  scroll_->setAlpha(0);
}

void Rating::show(const engine::SceneEvent& event) {
  if (event.phase != engine::Phase::Did) return;
  LoadGuards();
  app_.qx().FadeIn(kFade);
}

void Rating::destroy(const engine::SceneEvent& /*event*/) {
  scroll_.reset();
  rows_.clear();
  tail_.reset();
  guards_ = core::Record::array();
}

void Rating::LoadGuards() {
  app_.qx().waitOn("Loading Guards");
  callGetGuards();
}

void Rating::callGetGuards() {
  const std::string event = core::textOf(app_.session().setup_Event, "objectId");
  app_.backend().callFunction("getGuards", {{"jobId", backend::pointer("ClientEvent", event)}},
                              viewLifetime().guard([this](const backend::Result& result) { onGuards(result); }));
}

void Rating::onGuards(const backend::Result& result) {
  std::optional<core::Record> guards = result.ok() ? core::guardListOf(result.response, app_.printNote()) : std::nullopt;
  // An answer without a list of guards fails as the call would.
  if (!guards) {
    // RETRY asks again behind the wait overlay; CANCEL (or a suspend that
    // takes the alert away) goes back to the list of events to rate, as
    // there is nobody to rate here without the guards.
    app_.connectionErrorOrBack(viewLifetime().guard([this] { callGetGuards(); }), viewLifetime().guard([this] {
                                 app_.qx().waitOff();
                                 app_.qx().FadeOut(kFade, "showrating");
                               }));
    return;
  }
  guards_ = std::move(*guards);
  emptyScroll();
  fill_scroll();
}

void Rating::fill_scroll() {
  if (!scroll_) return;
  // One row per guard who worked the event (never more than an event
  // books); an answer with none leaves nobody to rate.
  const std::size_t guards = std::min(guards_.size(), core::kMostGuards);
  if (guards == 0) {
    nobodyToRate();
    return;
  }
  double y = kFirstRow;
  for (std::size_t i = 1; i <= guards; ++i) {
    rows_.push_back(newRow(i, y));
    y += kRowSpacing;
  }
  engine::TextStyle blank;
  auto tail = app_.display().newText("", blank, &scroll_->content());
  tail->setAnchor(0.5, 0);
  tail->setPosition(app_.qx().dCW / 2, y - kRowSpacing + kTailSpace);
  tail_ = tail;

  app_.qx().waitOff();
  scroll_->setAlpha(0);
  app_.runtime().transitions().to(scroll_, {{engine::Prop::Alpha, 1}}, {.time = kRowsFade});
}

void Rating::emptyScroll() {
  for (const Row& row : rows_) {
    if (row.group) row.group->removeSelf();
  }
  rows_.clear();
  if (tail_) tail_->removeSelf();
  tail_.reset();
}

Rating::Row Rating::newRow(std::size_t number, double y) {
  qx::QX& kit = app_.qx();
  const double middle = kit.dCW / 2;
  Row row;
  row.group = app_.display().newGroup(&scroll_->content());
  row.box = row.group->insert(kit.qxImageRect(3, middle, y, "sidemenu_namebox@2x"));
  row.box->setId("row" + std::to_string(number));
  row.box->setTouchListener([this, number](const engine::TouchEvent& event) { return touchRow(number, event); });

  const double avatarX = middle - row.box->width() / 2 + kAvatarSize / 2 + 4;
  addAvatar(row, number, avatarX, y);
  addName(row, number, avatarX + kAvatarSize / 2 + kNameGap, y - kNameAbove);

  for (int star = 0; star < kStarCount; ++star) {
    const double x = middle - kStarPitch + star * kStarPitch;
    row.group->insert(kit.qxImageRect(6, x, y, "star_1@2x"));
    auto full = row.group->insert(kit.qxImageRect(6, x, y, "star_3@2x"));
    full->setVisible(false);
    row.fullStars.push_back(full);
  }
  return row;
}

void Rating::addAvatar(Row& row, std::size_t number, double x, double y) {
  qx::QX& kit = app_.qx();
  const engine::Display& display = app_.display();
  auto avatar = display.newGroup(row.group.get());
  avatar->setPosition(x, y);
  avatar->setMask({.file = display.resource("gfx/avatar_mask_small.png").string(),
                   .scaleX = kAvatarMaskScale,
                   .scaleY = kAvatarMaskScale});
  // The default picture: for a guard without a photo, and under a photo
  // until it has arrived (or for good when its download fails), so that no
  // avatar is ever empty.
  display.newImageRect("gfx/avatar_default_small.png", kAvatarSize, kAvatarSize, avatar.get());
  if (number > guards_.size()) return;
  const core::Record& guard = guards_[number - 1];
  const auto photo = guard.is_object() ? guard.find("userPhoto") : guard.end();
  if (photo == guard.end() || !backend::isFile(*photo) || !(*photo)["url"].is_string()) return;
  // The photo over it, hidden until it arrives.
  auto picture = engine::Image::create(engine::ImageFill{}, kAvatarSize, kAvatarSize);
  picture->setVisible(false);
  avatar->insert(picture);
  kit.LoadRemoteImage(picture, "pic" + std::to_string(number) + ".jpg", (*photo)["url"].get<std::string>(),
                      qx::Dir::Documents);
}

void Rating::addName(Row& row, std::size_t number, double x, double y) {
  engine::TextStyle style{.fontSize = 15, .align = engine::TextAlign::Left, .color = qx::kAccent};
  auto name = app_.display().newText(nameOf(number), style, row.group.get());
  name->setAnchor(0, 0.5);
  name->setPosition(x, y);
  name->setId("name" + std::to_string(number));
}

std::string Rating::nameOf(std::size_t guard) const {
  const std::string name = guard >= 1 && guard <= guards_.size() ? core::textOf(guards_[guard - 1], "firstName") : "";
  return name.empty() ? "This guard" : name;
}

void Rating::nobodyToRate() {
  app_.qx().waitOff();
  app_.showAlert({"Rating", "No guard worked at this event, so there is no one to rate.", {"OK"}},
                 viewLifetime().guard([this](port::AlertResult) {
                   core::Session& s = app_.session();
                   const auto index = static_cast<std::size_t>(s.updateEvent);
                   if (s.myEventData.is_array() && index >= 1 && index <= s.myEventData.size() &&
                       s.myEventData[index - 1].is_object()) {
                     s.myEventData[index - 1]["guardsWorked"] = 0;
                   }
                   app_.qx().FadeOut(kFade, "showrating");
                 }));
}

bool Rating::touchRow(std::size_t number, const engine::TouchEvent& event) {
  if (number == 0 || number > rows_.size()) return true;
  Row& row = rows_[number - 1];
  // A drag along the list rather than the row scrolls the rows, so that
  // every row of a large booking can be reached.
  if (event.phase == engine::TouchPhase::Moved && scroll_) {
    const double dy = std::abs(event.y - event.yStart);
    if (dy > kDragToScroll && dy > std::abs(event.x - event.xStart)) {
      scroll_->takeFocus(event);
      return true;
    }
  }
  if (event.phase == engine::TouchPhase::Cancelled) return true;
  if (const auto stars = starsAt(event.x, row.box->contentBounds().center().x)) setStars(row, *stars);
  return true;
}

void Rating::setStars(Row& row, int stars) {
  row.rating = stars;
  for (std::size_t i = 0; i < row.fullStars.size(); ++i) {
    row.fullStars[i]->setVisible(static_cast<int>(i) < stars);
  }
}

int Rating::ratingOf(std::size_t row) const {
  return row >= 1 && row <= rows_.size() ? rows_[row - 1].rating : 0;
}

void Rating::submit() {
  if (rows_.empty()) return;
  for (std::size_t i = 1; i <= rows_.size(); ++i) {
    if (ratingOf(i) == 0) {
      app_.showAlert({"Rating", "Please rate All Guards", {"OK"}});
      return;
    }
  }
  sendNext();
}

void Rating::sendNext() {
  for (std::size_t i = 1; i <= rows_.size(); ++i) {
    if (!rows_[i - 1].sent) {
      sendRating(i);
      return;
    }
  }
  ratingsDone();
}

void Rating::sendRating(std::size_t guard) {
  app_.qx().waitOn(kSendingText + std::to_string(guard));
  const std::string event = core::textOf(app_.session().setup_Event, "objectId");
  const std::string guardId = core::textOf(guards_[guard - 1], "objectId");
  app_.backend().callFunction(
      "sendratings",
      {{"jobId", backend::pointer("ClientEvent", event)},
       {"guard", backend::pointer("_User", guardId)},
       {"rating", ratingOf(guard)}},
      viewLifetime().guard([this, guard](const backend::Result& result) { onRatingSent(guard, result); }));
}

void Rating::onRatingSent(std::size_t guard, const backend::Result& result) {
  if (guard < 1 || guard > rows_.size()) return;
  if (!result.ok() && refusedForGood(result)) {
    // Sending it again could never succeed: the Client is told which
    // rating was not kept, and the others go on.
    rows_[guard - 1].sent = true;
    app_.qx().waitOff();
    app_.showAlert({"Rating Not Sent", nameOf(guard) + "'s rating could not be recorded: " + result.errorText(), {"OK"}},
                   viewLifetime().guard([this](port::AlertResult) { sendNext(); }));
    return;
  }
  // A rating the backend holds already (its answer to an earlier send was
  // lost, or an earlier visit sent it) counts as sent: sending it again
  // could never succeed.
  if (!result.ok() && !result.is(backend::ServiceCode::DuplicateValue)) {
    // RETRY sends this guard's rating again, never the ones already sent.
    // On CANCEL (or a suspend that takes the alert away) the overlay goes
    // and the rows, with their stars, and the back button are usable
    // again; submit goes on from this one.
    app_.connectionErrorOrBack(viewLifetime().guard([this, guard] { sendRating(guard); }),
                               viewLifetime().guard([this] { app_.qx().waitOff(); }));
    return;
  }
  rows_[guard - 1].sent = true;
  sendNext();
}

void Rating::ratingsDone() {
  core::Session& s = app_.session();
  const auto index = static_cast<std::size_t>(s.updateEvent);
  if (s.myEventData.is_array() && index >= 1 && index <= s.myEventData.size() && s.myEventData[index - 1].is_object()) {
    s.myEventData[index - 1]["status"] = "CompletedWithRating";
  }
  // The wait overlay stays on; the list takes it down.
  app_.qx().FadeOut(kFade, "showrating");
}

}  // namespace screens

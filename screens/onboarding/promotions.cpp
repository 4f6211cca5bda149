/*
 * Shows the session's promo_data as a column in a scroll view and refreshes it from the backend on
 * request. RELOAD raises the wait overlay and starts a query; a good answer replaces promo_data
 * and refills the column, while a failed one leads to an alert that can ask again. Arriving on the
 * screen only refills from promo_data, without a query. A touch on a promotion is tracked by its
 * id in pressed_ until it ends, is cancelled or is handed to the scroll view as a drag.
 */
#include "screens/onboarding/promotions.hpp"

#include <cmath>
#include <string>

#include "core/record_fields.hpp"
#include "screens/common/drawer_screen.hpp"
#include "screens/common/screen_chrome.hpp"
#include "screens/onboarding/local_file_name.hpp"

namespace screens {
namespace {

constexpr double kFirstTop = 10;           // of the first promotion in the scroll area
constexpr double kGap = 10;                // between promotions
constexpr double kWidth = 315;
constexpr double kEmptyImageTop = 30;      // of the no-promotions picture
constexpr double kEndMargin = 20;          // the blank line below the last promotion
constexpr double kDragThreshold = 10;      // a touch moving further scrolls instead
constexpr port::Color kDarkGrey{0.2, 0.2, 0.2, 1};

}  // namespace

void Promotions::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  engine::Container& content = makeContainer();
  const double top = addScreenChrome(app_, content, "P |2| R |2| O |2| M |2| O |2| T |2| I |2| O |2| N |2| S");
  addMenuButton();
  addCornerButton(app_, content, Corner::TopRight, 4, "reload_up@2x", "reload_down@2x", "reload",
                  [this] { UpdatePromos(); });

  const double scrollTop = top;  // the title bar's top plus its height
  scrollWidth_ = kit.ScreenRight - kit.ScreenLeft;
  scroll_ = engine::ScrollView::create(app_.runtime(), {.id = "promotions",
                                                        .x = kit.ScreenCenterX,
                                                        .y = scrollTop,
                                                        .anchorX = 0.5,
                                                        .anchorY = 0,
                                                        .width = scrollWidth_,
                                                        .height = kit.ScreenBottom - scrollTop,
                                                        .verticalScroll = true,
                                                        .horizontalScroll = false});
  content.insert(scroll_);
}

void Promotions::show(const engine::SceneEvent& event) {
  // Opened from the drawer, the screen slides back over it.
  DrawerScreen::show(event);
  // fill_scroll empties the column first, so coming back does not add the same promotions a second
  // time.
  if (event.phase == engine::Phase::Did) fill_scroll();
}

void Promotions::UpdatePromos() {
  // A list_offset above 0 means that the drawer is open; RELOAD does nothing then.
  if (app_.session().list_offset > 0) return;
  // This overlay stays until fill_scroll takes it down after a good answer, or until the alert's
  // way back does.
  app_.qx().waitOn(kLoading);
  queryPromos();
}

void Promotions::queryPromos() {
  // The answer comes later and uses this object, so the callback is bound to the view's lifetime.
  app_.backend().queryObjects("promotions", {.where = {{"promoactive", true}}},
                              viewLifetime().guard([this](const backend::Result& result) { promosLoaded(result); }));
}

void Promotions::promosLoaded(const backend::Result& result) {
  if (!result.ok()) {
    // The list on show stays, under the wait overlay, until the query
    // succeeds; an alert a suspend took away leaves the screen as it was.
    app_.connectionErrorOrBack(viewLifetime().guard([this] { queryPromos(); }),
                               viewLifetime().guard([this] { app_.qx().waitOff(); }));
    return;
  }
  app_.session().promo_data = result.results;
  emptyScroll();
  fill_scroll();
}

void Promotions::emptyScroll() {
  for (const auto& item : items_) {
    if (const auto object = item.lock()) object->removeSelf();
  }
  items_.clear();
}

void Promotions::fill_scroll() {
  emptyScroll();
  const engine::Display& display = app_.display();
  const core::Record& promos = app_.session().promo_data;
  const double width = scrollWidth_;
  double y = kFirstTop;
  // A promo_data that is not an array, such as a null one, is treated like an empty list.
  if (!promos.is_array() || promos.empty()) {
    auto none = scroll_->insert(app_.qx().qxImageRect(5, width / 2, kEmptyImageTop, "no_promotions@2x", 0.5, 0));
    items_.push_back(none);
  } else {
    for (const core::Record& promo : promos) {
      addPromotion(promo, y);
      // promoheight is halved here just as in addPromotion; the two must agree, or the promotions
      // would overlap or drift apart. With a promoheight of 200 the first one covers 10 to 110 and
      // the next starts at 120.
      y += core::realOf(promo, "promoheight") / 2 + kGap;
    }
    engine::TextStyle style;
    style.fontSize = 11;
    auto margin = scroll_->insert(display.newText(" ", style));
    margin->setAnchor(0.5, 0);
    // y already includes the gap after the last promotion; taking it off puts the margin 20 units
    // below that promotion.
    margin->setPosition(width / 2, y + kEndMargin - kGap);
    items_.push_back(margin);
  }
  scroll_->setScrollHeight(0);
  app_.qx().waitOff();
}

void Promotions::addPromotion(const core::Record& promo, double top) {
  const double height = core::realOf(promo, "promoheight") / 2;
  const double width = scrollWidth_;
  auto rect = scroll_->insert(app_.display().newRect(width / 2, top + height / 2, kWidth, height));
  rect->setFillColor(kDarkGrey);
  items_.push_back(rect);

  // The picture fills the rectangle once it has arrived; until then (or
  // when it cannot be had) the rectangle shows alone.
  const core::Record image = promo.is_object() && promo.contains("promoimage") ? promo["promoimage"] : core::Record{};
  // Without a usable name the file is empty and no picture is loaded; the rectangle and its link
  // are still set up.
  const std::string file = localFileName(image.is_object() && image["name"].is_string() ? image["name"].get<std::string>() : "");
  if (!file.empty() && image["url"].is_string()) {
    auto picture = scroll_->insert(engine::Image::create({}, kWidth, height));
    picture->setPosition(width / 2, top + height / 2);
    items_.push_back(picture);
    app_.qx().LoadRemoteImage(picture, file, image["url"].get<std::string>(), qx::Dir::Temporary);
  }

  const std::string link = promo.is_object() && promo.contains("promolink") && promo["promolink"].is_string()
                               ? promo["promolink"].get<std::string>()
                               : std::string{};
  rect->setId("promotion");
  // The rectangle keeps this listener, so a shared pointer to itself in the capture would keep it
  // alive for good.
  rect->setTouchListener([this, weak = std::weak_ptr<engine::RectShape>(rect), link](const engine::TouchEvent& event) {
    const auto self = weak.lock();
    return self && onPromotionTouch(event, *self, link);
  });
}

bool Promotions::onPromotionTouch(const engine::TouchEvent& event, engine::RectShape& rect,
                                  const std::string& link) {
  switch (event.phase) {
    case engine::TouchPhase::Began:
      if (app_.session().list_offset > 0) {
        // The touch only closes the drawer.
        process_list(app_, container().shared_from_this());
        return true;
      }
      pressed_ = event.id;
      // With the focus on the rectangle, the later phases of this touch reach it even when the
      // finger has left it.
      if (engine::Stage* stage = rect.stage()) stage->setFocus(event.id, &rect);
      return true;
    case engine::TouchPhase::Moved:
      if (pressed_ == event.id && std::abs(event.y - event.yStart) > kDragThreshold) {
        // With the id forgotten, the end of a drag opens no link.
        pressed_.reset();
        scroll_->takeFocus(event);
      }
      return true;
    case engine::TouchPhase::Ended:
      if (pressed_ != event.id) return true;
      pressed_.reset();
      if (engine::Stage* stage = rect.stage()) stage->setFocus(event.id, nullptr);
      // A finger lifted outside the rectangle opens nothing, and neither does a promotion without
      // a link.
      if (rect.contentBounds().contains({event.x, event.y}) && !link.empty()) app_.device().nativeUi().openUrl(link);
      return true;
    case engine::TouchPhase::Cancelled:
      if (pressed_ == event.id) pressed_.reset();
      return true;
  }
  return true;
}

}  // namespace screens

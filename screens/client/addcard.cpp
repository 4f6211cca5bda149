#include "screens/client/addcard.hpp"

#include <optional>

#include "core/card_answer.hpp"
#include "core/record_fields.hpp"
#include "screens/client/card_text.hpp"
#include "screens/client/overlay_parents.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kSlide = 500;
constexpr double kFieldHeight = 24;

struct FieldSpot {
  double dx, dy, width;
  port::KeyboardType keyboard;
};
// Over the card picture, relative to its centre: the name along the top
// (the widest), the number across the middle, code, expiry and postal code
// along the bottom.
constexpr FieldSpot kSpots[] = {{0, -60, 260, port::KeyboardType::Default},
                                {0, -10, 260, port::KeyboardType::Numeric},
                                {-95, 50, 70, port::KeyboardType::Numeric},
                                {0, 50, 70, port::KeyboardType::Numeric},
                                {95, 50, 70, port::KeyboardType::Numeric}};

}  // namespace

void AddCard::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  const engine::Display& display = app_.display();
  const double top = addScreenChrome(app_, view(), "A |2| D |2| D |10| C |2| A |2| R |2| D");
  addCornerButton(app_, view(), Corner::TopLeft, 1, "cancel_up@2x", "cancel_down@2x", "cancel", [this] { close(); });
  addCornerButton(app_, view(), Corner::TopRight, 2, "submit_corner_up@2x", "submit_corner_down@2x", "submit",
                  [this] { submit(); });
  const double cardY = top + 130;
  display.newImageRect("gfx/credit_card_box.png", 300, 190, &view())->setPosition(kit.ScreenCenterX, cardY);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const FieldSpot& spot = kSpots[i];
    fields_[i] = display.newTextField(kit.ScreenCenterX + spot.dx, cardY + spot.dy, spot.width, kFieldHeight, &view());
    if (!fields_[i]) continue;
    port::TextField& control = fields_[i]->control();
    control.setKeyboard(spot.keyboard);
    // Black text, as typed on the card; the field keeps its own light
    // background, or the black would vanish into the dark card.
    control.setTextColor({0, 0, 0, 1});
    control.setHasBackground(true);
    control.setFontSize(kFieldHeight * 0.75);
  }
}

void AddCard::show(const engine::SceneEvent& event) {
  if (event.parent != nullptr) parent_ = event.parent;
}

void AddCard::hide(const engine::SceneEvent& event) {
  if (event.phase != engine::Phase::Did) return;
  // Only the overlay's own close (a stored card or Cancel) reports back; one
  // closed from outside, as when the app goes, leaves its parent alone.
  if (!closing_) return;
  closing_ = false;
  if (auto* parent = dynamic_cast<CardParent*>(parent_)) parent->gotcard();
}

void AddCard::destroy(const engine::SceneEvent& /*event*/) {
  parent_ = nullptr;
  closing_ = false;
  fields_ = {};
}

std::string AddCard::typed(Field field) const {
  return fields_[field] ? fields_[field]->control().text() : std::string();
}

void AddCard::refuse() { app_.showAlert({"Card Error", "Please Check Card details and try again.", {"OK"}}); }

void AddCard::submit() {
  const std::optional<CardExpiry> expiry = parseCardExpiry(typed(kExpiry));
  // The processor judges the number and the code; the device only what it can.
  if (!expiry || expiry->month < 1 || expiry->month > 12 || typed(kZip).size() < 5 || typed(kName).empty()) {
    refuse();
    return;
  }
  const core::Record& me = app_.session().myData;
  app_.qx().waitOn("Adding Card...");
  // The number and the code go only into this request (the backend's
  // client keeps them out of its log).
  app_.backend().callFunction("updatecreditcard",
                              {{"client", core::textOf(me, "objectId")},
                               {"customer", core::textOf(me, "stripecustomer")},
                               {"cardnum", typed(kNumber)},
                               {"cardmonth", expiry->month},
                               {"cardyear", expiry->year},
                               {"cardcvc", typed(kCode)},
                               {"name", typed(kName)},
                               {"cardzip", typed(kZip)}},
                              viewLifetime().guard([this](const backend::Result& result) { onStored(result); }));
}

void AddCard::onStored(const backend::Result& result) {
  app_.qx().waitOff();
  const std::optional<core::StoredCard> card =
      result.ok() ? core::storedCardOf(result.response, app_.printNote()) : std::nullopt;
  if (!card) {
    // Refused, unreachable, or an answer without a sound card: the details
    // stay for the Client to correct.
    refuse();
    return;
  }
  core::Record& me = app_.session().myData;
  me["stripename"] = typed(kName);
  me["cardzip"] = typed(kZip);
  me["stripecard"] = card->source;
  me["last4"] = card->last4;
  me["cardmonth"] = card->month;
  me["cardyear"] = card->year;
  close();
}

void AddCard::close() {
  closing_ = true;
  app_.device().nativeUi().dropKeyboard();
  app_.scenes().hideOverlay(engine::SceneEffect::SlideDown, kSlide);
}

}  // namespace screens

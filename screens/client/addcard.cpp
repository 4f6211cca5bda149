#include "screens/client/addcard.hpp"

#include <optional>

#include "backend/card_tokens.hpp"
#include "core/card_answer.hpp"
#include "core/record_fields.hpp"
#include "screens/client/card_text.hpp"
#include "screens/client/overlay_parents.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kSlide = 500;
constexpr double kFieldHeight = 24;

constexpr double kLabelSize = 11;
constexpr port::Color kLabelColor{206 / 255.0, 168 / 255.0, 121 / 255.0, 1};
constexpr int kCardRefused = 141;  // the function's own failure: the processor's reason
constexpr const char* kCheckDetails = "Please Check Card details and try again.";

struct FieldSpot {
  double dx, dy, width;
  port::KeyboardType keyboard;
  const char* label;  // shown above the field, which has no placeholder
};
// Over the card picture, relative to its centre: the name along the top
// (the widest), the number across the middle, code, expiry and postal code
// along the bottom.
constexpr FieldSpot kSpots[] = {{0, -58, 260, port::KeyboardType::Default, "NAME ON CARD"},
                                {0, -8, 260, port::KeyboardType::Numeric, "CARD NUMBER"},
                                {-95, 52, 70, port::KeyboardType::Numeric, "SECURITY CODE"},
                                {0, 52, 70, port::KeyboardType::Numeric, "EXPIRY MMYY"},
                                {95, 52, 70, port::KeyboardType::Numeric, "ZIP CODE"}};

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
    addEntryText(app_, view(), spot.label, kLabelSize, kit.ScreenCenterX + spot.dx,
                 cardY + spot.dy - kFieldHeight / 2 - kLabelSize * 0.8, kLabelColor);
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
  if (tokenRequest_) app_.device().http().cancel(*tokenRequest_);
  tokenRequest_.reset();
  parent_ = nullptr;
  closing_ = false;
  fields_ = {};
}

std::string AddCard::typed(Field field) const {
  return fields_[field] ? fields_[field]->control().text() : std::string();
}

void AddCard::refuse(const std::string& why) { app_.showAlert({"Card Error", why.empty() ? kCheckDetails : why, {"OK"}}); }

void AddCard::submit() {
  const std::optional<CardExpiry> expiry = parseCardExpiry(typed(kExpiry));
  // The processor judges the number and the code; the device only what it can.
  if (!expiry || expiry->month < 1 || expiry->month > 12 || typed(kZip).size() < 5 || typed(kName).empty()) {
    refuse();
    return;
  }
  const core::Record& config = app_.session().app_config;
  const std::string tokensUrl = core::textOf(config, "cardTokensUrl");
  const std::string publishableKey = core::textOf(config, "cardPublishableKey");
  if (tokensUrl.empty() || publishableKey.empty()) {
    app_.print("add card: the configuration names no card processor");
    refuse();
    return;
  }
  app_.qx().waitOn("Adding Card...");
  // The card goes from the device to the processor only; our backend is
  // given the token it answers.
  tokenRequest_ = backend::requestCardToken(
      app_.device().http(), tokensUrl, publishableKey,
      {typed(kNumber), typed(kCode), expiry->month, expiry->year, typed(kName), typed(kZip)},
      viewLifetime().guard([this](backend::CardToken token) { onToken(token); }));
}

void AddCard::onToken(const backend::CardToken& token) {
  tokenRequest_.reset();
  if (!token.ok()) {
    app_.qx().waitOff();
    refuse(token.refusal);
    return;
  }
  const core::Record& me = app_.session().myData;
  app_.backend().callFunction("updatecreditcard",
                              {{"client", core::textOf(me, "objectId")},
                               {"customer", core::textOf(me, "stripecustomer")},
                               {"cardtoken", token.id},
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
    // stay for the Client to correct. A card the processor refused (the
    // service's own failure, 141) says why in the processor's words.
    refuse(result.ok() || result.code != kCardRefused ? std::string() : result.errorText());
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

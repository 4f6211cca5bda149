/*
 * Shows either the stored card or a prompt to add one, with the list of receipts below. create
 * builds both card groups and the list; each completed show then fills them, the card from the
 * session's myData and the receipts from a backend call. The add-card overlay reports back through
 * gotcard, which refreshes the card alone. showCard and requestReceipts use objects that create
 * makes and destroy releases, so they may run only between the two.
 */
#include "screens/client/payment.hpp"

#include "core/money_answers.hpp"
#include "core/record_fields.hpp"
#include "screens/client/card_text.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kSlide = 500;
constexpr port::Color kAccent{206 / 255.0, 168 / 255.0, 121 / 255.0, 1};

// Joins the receipt's state with the card it concerns: for a last4 of "4242" a refund adds " to
// card ending 4242" and a charge " on card ending 4242". With no last4 the state stands alone.
std::string receiptDetail(const core::Receipt& receipt) {
  std::string detail = receipt.state;
  if (!receipt.last4.empty()) detail += receipt.refund ? " to card ending " + receipt.last4 : " on card ending " + receipt.last4;
  return detail;
}

void openAddCard(core::App& app) {
  app.scenes().showOverlay("addcard", {.effect = engine::SceneEffect::FromBottom, .time = kSlide, .isModal = true});
}

}  // namespace

void Payment::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  const engine::Display& display = app_.display();
  engine::Container& content = makeContainer();
  const double top = addScreenChrome(app_, content, "P |2| A |2| Y |2| M |2| E |2| N |2| T");
  addMenuButton();

  // The two groups share the same area of the screen, so showCard must keep exactly one of them
  // visible.
  noCard_ = display.newGroup(&content);
  addEntryText(app_, *noCard_, "No Credit Card found, please add one", 16, kit.ScreenCenterX, top + 80);
  noCard_->insert(kit.qxImageRect(1, kit.ScreenCenterX, top + 110, "gold_T_00010"));
  kit.buttonWidget(6, noCard_.get(), kit.ScreenCenterX, top + 160, "addcard__long_btn_up@2x",
                   "addcard__long_btn_down@2x", [this](engine::Button&) { openAddCard(app_); }, {.id = "addCard"});

  cardView_ = display.newGroup(&content);
  const double cardY = top + 130;
  // The heading belongs to a card on file: the view shows only with one.
  addEntryText(app_, *cardView_, "CARD ON FILE", 14, kit.ScreenCenterX, cardY - 110, kAccent);
  display.newImageRect("gfx/credit_card_box.png", 300, 190, cardView_.get())->setPosition(kit.ScreenCenterX, cardY);
  // Name along the top, the number across the middle, code, expiry and
  // postal code along the bottom.
  const std::array<port::Point, 5> at{{{kit.ScreenCenterX, cardY - 60},
                                       {kit.ScreenCenterX, cardY - 10},
                                       {kit.ScreenCenterX - 95, cardY + 50},
                                       {kit.ScreenCenterX, cardY + 50},
                                       {kit.ScreenCenterX + 95, cardY + 50}}};
  // The order of the positions must match the indexes showCard writes to; index 1, the card
  // number, gets the larger font.
  for (std::size_t i = 0; i < at.size(); ++i) {
    cardTexts_[i] = addEntryText(app_, *cardView_, "", i == 1 ? 18 : 14, at[i].x, at[i].y);
  }
  kit.buttonWidget(5, cardView_.get(), kit.ScreenCenterX, cardY + 130, "update_btn_up@2x", "update_btn_down@2x",
                   [this](engine::Button&) { openAddCard(app_); }, {.id = "updateCard"});

  // Measured from the card's centre, this leaves room for the update button at cardY + 130.
  const double receiptsTop = cardY + 165;
  addEntryText(app_, content, "RECEIPTS", 14, kit.ScreenCenterX, receiptsTop, kAccent);
  receipts_ = std::make_unique<MoneyRows>(app_, content, receiptsTop + 14, kit.ScreenBottom, "receiptList");
}

void Payment::show(const engine::SceneEvent& event) {
  if (event.phase == engine::Phase::Did) {
    showCard();
    requestReceipts();
  }
  DrawerScreen::show(event);
}

void Payment::destroy(const engine::SceneEvent& /*event*/) {
  noCard_.reset();
  cardView_.reset();
  cardTexts_ = {};
  receipts_.reset();
}

void Payment::gotcard() { showCard(); }

void Payment::requestReceipts() {
  receipts_->showNotice("Loading receipts...");
  // The guard ties the callback to the view's lifetime, because onReceipts uses receipts_, which
  // destroy releases.
  app_.backend().callFunctionTaking("getReceipts", nlohmann::json::object(),
                                    viewLifetime().guard([this](backend::Result& result) { onReceipts(result); }));
}

void Payment::onReceipts(backend::Result& result) {
  const auto answer = result.response.find("result");
  // A failed call, an answer without "result" and one that receiptsOf gives nothing for all end as
  // nullopt and share the error path below. The end check has to come before the dereference.
  const auto receipts =
      result.ok() && answer != result.response.end() ? core::receiptsOf(*answer) : std::nullopt;
  if (!receipts) {
    // CANCEL (or a suspend taking the alert away) leaves the card view and
    // the menu; the list says what is missing.
    app_.connectionErrorOrBack(viewLifetime().guard([this] { requestReceipts(); }), viewLifetime().guard([this] {
      receipts_->showNotice("Your receipts could not be loaded.");
    }));
    return;
  }
  std::vector<MoneyRow> rows;
  rows.reserve(receipts->size());
  for (const core::Receipt& receipt : *receipts) {
    // The sign is added here: an amountText of "25.00" is listed as "-25.00" for a refund.
    rows.push_back({.date = receipt.dateText,
                    .amount = receipt.refund ? "-" + receipt.amountText : receipt.amountText,
                    .detail = receiptDetail(receipt),
                    .note = receipt.event});
  }
  receipts_->showRows(rows, "receipt", "No receipts yet. Each charge and refund of your events will be listed here.");
}

void Payment::showCard() {
  const core::Record& me = app_.session().myData;
  const std::string card = core::textOf(me, "stripecard");
  // Both an empty text and the word "none" mean there is no card.
  const bool none = card.empty() || card == "none";
  noCard_->setVisible(none);
  cardView_->setVisible(!none);
  if (none) return;
  cardTexts_[0]->setText(core::textOf(me, "stripename"));
  cardTexts_[1]->setText(maskedCardNumber(core::textOf(me, "last4")));
  // Fixed stars: no security code is read from the record.
  cardTexts_[2]->setText("***");
  cardTexts_[3]->setText(cardExpiry(core::wholeOf(me, "cardmonth", 0), core::wholeOf(me, "cardyear", 2000)));
  cardTexts_[4]->setText(core::textOf(me, "cardzip"));
}

}  // namespace screens

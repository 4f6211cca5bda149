/*
 * Fetches what a guard has earned each time the screen has fully appeared, and fills widgets that
 * create() left empty. The answer passes from requestEarnings to onEarnings, which turns it into
 * typed values, and then to draw. The set-up button starts a second call of the same shape,
 * openSetup to onSetup, which ends by opening a page outside the app. Every backend callback is
 * guarded by the view's lifetime, because it touches widgets that destroy() lets go.
 */
#include "screens/guard/earnings.hpp"

#include "core/plain_decimal.hpp"
#include "screens/common/gold_row_button.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

// Colour channels run from 0 to 1, so the 8-bit values are divided by 255: 206 becomes about 0.81.
constexpr port::Color kAccent{206 / 255.0, 168 / 255.0, 121 / 255.0, 1};

const char* payoutWords(core::PayoutAccount account) {
  switch (account) {
    case core::PayoutAccount::None:
      return "Your earnings wait until you set up the account they are paid into: tap SET UP PAYOUTS.";
    case core::PayoutAccount::Unfinished:
      return "Your earnings wait until your payout account is set up: tap SET UP PAYOUTS to finish it.";
    case core::PayoutAccount::Ready:
      return "Your earnings are paid into your payout account after each job.";
  }
  // Reached only by a value outside the three cases; the payout line is then blank.
  return "";
}

}  // namespace

void Earnings::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  engine::Container& content = makeContainer();
  const double top = addScreenChrome(app_, content, "E |2| A |2| R |2| N |2| I |2| N |2| G |2| S");
  addMenuButton();

  weekTitle_ = addEntryText(app_, content, "THIS WEEK", 13, kit.ScreenCenterX, top + 22, kAccent);
  weekTotal_ = addEntryText(app_, content, "", 30, kit.ScreenCenterX, top + 52);
  weekTotal_->setId("weekTotal");
  payoutText_ = addEntryText(app_, content, "", 13, kit.ScreenCenterX, top + 96, {1, 1, 1, 1}, 280);
  setupButton_ = addGoldRowButton(app_, content, kit.ScreenCenterX, top + 140, "setupPayouts", "SET UP PAYOUTS",
                                  [this] { openSetup(); });
  // Hidden until an answer says the account is not ready, so it does not show while the first
  // answer is awaited.
  setupButton_->setVisible(false);
  addEntryText(app_, content, "COMPLETED JOBS", 14, kit.ScreenCenterX, top + 180, kAccent);
  jobs_ = std::make_unique<MoneyRows>(app_, content, top + 194, kit.ScreenBottom, "earningsList");
}

// Only the "did" phase fetches, while the base class gets both phases. Coming back to the screen
// therefore asks again and picks up an account set up in the meantime.
void Earnings::show(const engine::SceneEvent& event) {
  if (event.phase == engine::Phase::Did) requestEarnings();
  DrawerScreen::show(event);
}

void Earnings::destroy(const engine::SceneEvent& /*event*/) {
  weekTitle_.reset();
  weekTotal_.reset();
  payoutText_.reset();
  setupButton_.reset();
  jobs_.reset();
}

void Earnings::requestEarnings() {
  jobs_->showNotice("Loading earnings...");
  app_.backend().callFunctionTaking("getEarnings", nlohmann::json::object(),
                                    viewLifetime().guard([this](backend::Result& result) { onEarnings(result); }));
}

void Earnings::onEarnings(backend::Result& result) {
  const auto answer = result.response.find("result");
  // A failed call, an answer without "result" and one that earningsOf cannot read all become an
  // empty optional, so one error path serves them. The iterator is followed only after it is known
  // to be valid.
  const auto earnings = result.ok() && answer != result.response.end() ? core::earningsOf(*answer) : std::nullopt;
  if (!earnings) {
    // CANCEL leaves the screen with its menu; the list says what is missing.
    app_.connectionErrorOrBack(viewLifetime().guard([this] { requestEarnings(); }), viewLifetime().guard([this] {
      jobs_->showNotice("Your earnings could not be loaded.");
    }));
    return;
  }
  draw(*earnings);
}

void Earnings::draw(const core::Earnings& earnings) {
  weekTitle_->setText("THIS WEEK, FROM " + earnings.weekStartText);
  weekTotal_->setText(earnings.weekTotalText);
  payoutText_->setText(payoutWords(earnings.account));
  // Shown for None and Unfinished, the two states whose text tells the guard to tap it.
  setupButton_->setVisible(earnings.account != core::PayoutAccount::Ready);
  std::vector<MoneyRow> rows;
  rows.reserve(earnings.jobs.size());
  for (const core::EarnedJob& job : earnings.jobs) {
    rows.push_back({.date = job.dateText,
                    .amount = job.payText,
                    .detail = core::plainDecimal(job.hours) + " hours, " + (job.paid ? "paid" : "pending"),
                    .note = {}});
  }
  jobs_->showRows(rows, "earning", "No completed jobs yet. Each job you work is listed here once it is over.");
}

void Earnings::openSetup() {
  // The overlay stays up until onSetup takes it down, on success or when the guard gives up.
  app_.qx().waitOn("Opening Payout Set-up");
  app_.backend().callFunctionTaking("payoutSetup", nlohmann::json::object(),
                                    viewLifetime().guard([this](backend::Result& result) { onSetup(result); }));
}

void Earnings::onSetup(backend::Result& result) {
  const auto answer = result.response.find("result");
  const std::string url = result.ok() && answer != result.response.end() ? core::payoutSetupUrl(*answer) : "";
  // An empty address stands for every kind of failure, so nothing empty reaches openUrl.
  if (url.empty()) {
    app_.connectionErrorOrBack(viewLifetime().guard([this] { openSetup(); }),
                               viewLifetime().guard([this] { app_.qx().waitOff(); }));
    return;
  }
  app_.qx().waitOff();
  app_.device().nativeUi().openUrl(url);
}

}  // namespace screens

/*
 * Draws a guard's attendance at one job as a status line and one button for the step now due, with
 * a code box that takes the button's place when a position can't check the guard in. The backend's
 * answer is kept in record_, and redraw derives the words, the button and the arrival notice from
 * that record, the job's times and the clock. A tap sends the step; a successful answer brings the
 * next record, and a refused one leads to a new fetch. start must run first, because the requests
 * and the clock comparisons use the job it stores. Callbacks that outlast a call are bound to the
 * lifetime given to the constructor.
 */
#include "screens/guard/attendance_panel.hpp"

#include <cmath>
#include <utility>

#include "backend/encoding.hpp"
#include "core/place_clock.hpp"
#include "core/record_fields.hpp"
#include "qxlibs/qx.hpp"
#include "screens/common/gold_row_button.hpp"
#include "screens/common/service_refusal.hpp"

namespace screens {
namespace {

// Thirty seconds between redraws, so a step that falls due with time shows up to that much late.
constexpr port::Millis kTickMs = 30'000;
constexpr double kStatusY = 0;
constexpr double kStepY = 34;
// The code's entry: its reason and field in the two rows above the panel,
// its button on the step's row, all within the details' box.
constexpr double kCodeY = -70;
// Measured from the code box, not the panel: -70 + 44 puts the field at -26, still above the
// panel's top.
constexpr double kCodeFieldY = 44;

// The text starts empty and centred on x and y; callers set its words later.
engine::TextPtr line(core::App& app, engine::Group& group, double x, double y, double size, double wrap,
                     const std::string& id) {
  engine::TextStyle style;
  style.font = "Roboto-Thin";
  style.fontSize = size;
  style.align = engine::TextAlign::Center;
  style.wrapWidth = wrap;
  auto text = app.display().newText("", style, &group);
  text->setAnchor(0.5, 0.5);
  text->setPosition(x, y);
  text->setId(id);
  return text;
}

// Why no position could check the guard in.
std::string positionFailureWords(const port::PositionReading& reading) {
  // None leaves the switch for the last sentence, because the caller also comes here with a
  // position that was read but is too rough.
  switch (reading.failure) {
    case port::PositionFailure::Denied:
      return "The app may not use your position.";
    case port::PositionFailure::TimedOut:
      return "Your position could not be found in time.";
    case port::PositionFailure::Unavailable:
      return "Your position is not available.";
    case port::PositionFailure::None:
      break;
  }
  return "Your position is not precise enough.";
}

}  // namespace

// Everything is built once and then only shown, hidden or relabelled. The button and the code box
// start hidden, so nothing can be tapped before a record has arrived.
AttendancePanel::AttendancePanel(core::App& app, engine::Group& parent, double top, double width,
                                 engine::Lifetime& lifetime)
    : app_(app), lifetime_(lifetime) {
  const engine::Display& display = app_.display();
  group_ = display.newGroup();
  parent.insert(group_);
  group_->setPosition(0, top);
  group_->setId("attendance");
  const double centre = width / 2;
  status_ = line(app_, *group_, centre, kStatusY, 14, width - 40, "attendanceStatus");
  status_->setColor(qx::kAccent);
  // Made with a label, which each step then changes.
  step_ = addGoldRowButton(app_, *group_, centre, kStepY, "attendanceStep", "ON MY WAY", [this] { stepTapped(); });
  step_->setVisible(false);

  codeBox_ = display.newGroup();
  group_->insert(codeBox_);
  codeBox_->setPosition(0, kCodeY);
  codeBox_->setId("arrivalCodeBox");
  codeWhy_ = line(app_, *codeBox_, centre, 0, 13, width - 40, "arrivalCodeWhy");
  codeField_ = display.newTextField(centre, kCodeFieldY, 160, 30, codeBox_.get());
  // The field can be null; the code that uses it later checks for that as well.
  if (codeField_) {
    port::TextField& field = codeField_->control();
    field.setKeyboard(port::KeyboardType::Numeric);
    field.setPlaceholder("Arrival code");
    field.setAlign(port::TextAlign::Center);
    field.setFontSize(20);
    // Dark ink on the field's own light ground, as the card's fields are.
    field.setTextColor(qx::kOnAccent);
    field.setHasBackground(true);
    field.setReturnKey("go");
    field.setListener(lifetime_.guard([this](const port::TextEditEvent& edit) {
      if (edit.phase == port::TextEditEvent::Phase::Submitted) submitCode();
    }));
  }
  // The box sits at -70, so 34 - (-70) = 104 inside it lands on the panel's 34, the step button's
  // own row. The two must therefore not be visible together.
  codeSubmit_ = addGoldRowButton(app_, *codeBox_, centre, kStepY - kCodeY, "arrivalCodeSubmit", "CHECK IN WITH CODE",
                                 [this] { submitCode(); });
  codeBox_->setVisible(false);
}

void AttendancePanel::start(const core::Record& job) {
  jobId_ = core::textOf(job, "objectId");
  times_ = core::jobTimesOf(job);
  placeSource_ = job;
  fetch();
  // One chain of ticks serves the panel however often start is called; a second chain would double
  // the redraws.
  if (!ticking_) {
    ticking_ = true;
    tick();
  }
}

// Each post runs once and arms the next. It redraws from the record already held, without a
// request, since the step due also depends on the time.
void AttendancePanel::tick() {
  port::EventLoop& loop = app_.device().loop();
  loop.postAt(loop.uptimeMs() + kTickMs, lifetime_.guard([this] {
    redraw();
    tick();
  }));
}

nlohmann::json AttendancePanel::jobParams() const { return {{"jobId", backend::pointer("ClientEvent", jobId_)}}; }

void AttendancePanel::fetch() {
  if (jobId_.empty()) return;
  app_.backend().callFunction("getattendance", jobParams(),
                              lifetime_.guard([this](const backend::Result& result) { onRecord(result); }));
}

// Leaves record_ untouched unless a whole record arrives, so a failed fetch changes at most the
// status words and keeps the step last shown.
void AttendancePanel::onRecord(const backend::Result& result) {
  if (!result.ok()) {
    // Nothing to offer until the record is known: the guard can try again.
    if (result.lostInTransit()) {
      app_.connectionErrorOrBack(lifetime_.guard([this] { fetch(); }), lifetime_.guard([this] {
                                   status_->setText("Your attendance could not be read.");
                                 }));
    } else {
      status_->setText(serviceRefusal(result).value_or("Your attendance could not be read."));
    }
    return;
  }
  const auto answer = result.response.find("result");
  if (answer == result.response.end() || !answer->is_object()) return;
  const auto record = answer->find("record");
  if (record == answer->end() || !record->is_object()) return;
  record_ = *record;
  redraw();
  askStillComing();
}

void AttendancePanel::redraw() {
  // Ticks can come before the first record; there is nothing to draw until then.
  if (!record_.is_object()) return;
  const core::PlaceClock place(app_.device().calendar(), placeSource_);
  status_->setText(core::guardStatusLine(record_, place.calendar()));
  const auto now = static_cast<std::int64_t>(std::floor(app_.device().loop().wallClock()));
  shown_ = core::guardStepAt(core::attendanceStateOf(record_), times_, now);
  step_->setLabel(core::guardStepLabel(shown_));
  // The code belongs to checking in alone, so the box closes once another step, or none, is due.
  // shown_ must be set before this, as showCodeEntry reads it.
  if (shown_ != core::GuardStep::CheckIn) showCodeEntry(false);
  step_->setVisible(shown_ != core::GuardStep::None && !codeBox_->isVisible());
  // The reveal happens once, at the first step offered, so later ticks don't repeat it.
  if (shown_ != core::GuardStep::None && !revealed_) {
    revealed_ = true;
    if (reveal_) reveal_();
  }
  const core::AttendanceState state = core::attendanceStateOf(record_);
  // Reported on each redraw, changed or not, so the receiver gets the same value repeatedly.
  if (arrival_) arrival_(state == core::AttendanceState::CheckedIn || state == core::AttendanceState::CheckedOut);
}

// Acts on shown_, the step the button reads, rather than working it out again. The wait overlay
// goes up here and stays through the request; the paths that end the step take it down.
void AttendancePanel::stepTapped() {
  switch (shown_) {
    case core::GuardStep::OnMyWay:
      app_.qx().waitOn("Sending Data ...");
      sendOnMyWay();
      break;
    case core::GuardStep::CheckIn:
      app_.qx().waitOn("Finding Your Position");
      readPosition();
      break;
    case core::GuardStep::CheckOut:
      app_.qx().waitOn("Checking Out");
      sendCheckOut();
      break;
    case core::GuardStep::None:
      break;
  }
}

// Common end of the steps. A request lost in transit offers the same step again, with the overlay
// taken down on cancelling; a refusal shows the service's words and fetches, as the record held
// may be out of date.
void AttendancePanel::stepAnswered(const backend::Result& result, const char* title, void (AttendancePanel::*retry)()) {
  if (!result.ok()) {
    if (result.lostInTransit()) {
      app_.connectionErrorOrBack(lifetime_.guard([this, retry] { (this->*retry)(); }),
                                 lifetime_.guard([this] { app_.qx().waitOff(); }));
      return;
    }
    app_.qx().waitOff();
    app_.showAlert({title, serviceRefusal(result).value_or("Please try again."), {"OK"}});
    fetch();
    return;
  }
  app_.qx().waitOff();
  // The accepted list shows the step on the job's card: it fetches anew.
  app_.session().refresheventdata = true;
  // Here the record is the result itself, while getattendance wraps it in a "record" field.
  // Without an object the old record stays.
  const auto answer = result.response.find("result");
  if (answer != result.response.end() && answer->is_object()) record_ = *answer;
  // Closed before the redraw, which would otherwise keep the button hidden if the step were still
  // checking in.
  showCodeEntry(false);
  redraw();
}

void AttendancePanel::showCodeEntry(bool open) {
  // Returns when nothing changes, so codeEntry_ hears only of real openings and closings.
  if (codeBox_->isVisible() == open) return;
  codeBox_->setVisible(open);
  step_->setVisible(!open && shown_ != core::GuardStep::None);
  if (codeEntry_) codeEntry_(open);
}

void AttendancePanel::sendOnMyWay() {
  app_.backend().callFunction("onmyway", jobParams(), lifetime_.guard([this](const backend::Result& result) {
    stepAnswered(result, "On My Way", &AttendancePanel::sendOnMyWay);
  }));
}

void AttendancePanel::readPosition() {
  app_.device().position().readOnce(
      kPositionTimeoutMs, lifetime_.guard([this](const port::PositionReading& reading) { onPosition(reading); }));
}

void AttendancePanel::onPosition(const port::PositionReading& reading) {
  // Written as a negated <= so that an accuracy that is not a number counts as too rough; one
  // exactly at the limit passes.
  if (!reading.ok() || !(reading.fix.accuracyMetres <= core::kCheckInAccuracyMetres)) {
    app_.qx().waitOff();
    askForCode(positionFailureWords(reading) + " Type the arrival code the client's app shows.");
    return;
  }
  nlohmann::json params = jobParams();
  params["position"] = backend::geoPoint(reading.fix.latitude, reading.fix.longitude);
  params["accuracy"] = reading.fix.accuracyMetres;
  app_.qx().waitOn("Checking In");
  sendCheckIn(std::move(params));
}

void AttendancePanel::sendCheckIn(nlohmann::json params) {
  pendingCheckIn_ = std::move(params);
  // The callback carries its own copy of what was sent, so a later check-in that replaces
  // pendingCheckIn_ can't change how this answer is judged or what a retry sends.
  app_.backend().callFunction(
      "checkin", pendingCheckIn_,
      lifetime_.guard([this, sent = pendingCheckIn_](const backend::Result& result) { onCheckIn(result, sent); }));
}

void AttendancePanel::onCheckIn(const backend::Result& result, const nlohmann::json& params) {
  // Only a check-in by position has this key. A forbidden code goes on to stepAnswered and its
  // alert instead of opening the box again.
  const bool byPosition = params.contains("position");
  if (byPosition && result.is(backend::ServiceCode::OperationForbidden)) {
    // Outside the place (or too rough a fix): the code instead, with the
    // service's own words.
    app_.qx().waitOff();
    askForCode(serviceRefusal(result).value_or("Type the arrival code the client's app shows."));
    return;
  }
  // Handled here because a retry must send the same parameters, which the plain method pointer
  // given to stepAnswered can't carry.
  if (!result.ok() && result.lostInTransit()) {
    app_.connectionErrorOrBack(lifetime_.guard([this, params] { sendCheckIn(params); }),
                               lifetime_.guard([this] { app_.qx().waitOff(); }));
    return;
  }
  stepAnswered(result, "Check In", &AttendancePanel::fetch);
}

// Unlike redraw, this reveals the panel each time. The box is shown before its field takes the
// focus.
void AttendancePanel::askForCode(const std::string& why) {
  codeWhy_->setText(why);
  showCodeEntry(true);
  if (reveal_) reveal_();
  if (codeField_) codeField_->control().setFocus(true);
}

void AttendancePanel::submitCode() {
  std::string code = codeField_ ? codeField_->control().text() : std::string{};
  // Keeps the digits and drops the rest: "123 456" becomes 123456 and is sent, while "12345" has
  // five and only brings the alert. A missing field gives no digits and ends the same way.
  std::string digits;
  for (char c : code) {
    if (c >= '0' && c <= '9') digits += c;
  }
  if (digits.size() != 6) {
    app_.showAlert({"Arrival Code", "The arrival code has six digits.", {"OK"}});
    return;
  }
  app_.device().nativeUi().dropKeyboard();
  nlohmann::json params = jobParams();
  params["arrivalCode"] = digits;
  app_.qx().waitOn("Checking In");
  sendCheckIn(std::move(params));
}

void AttendancePanel::sendCheckOut() {
  app_.backend().callFunction("checkout", jobParams(), lifetime_.guard([this](const backend::Result& result) {
    stepAnswered(result, "Check Out", &AttendancePanel::sendCheckOut);
  }));
}

void AttendancePanel::askStillComing() {
  // Runs after each record fetched, but asks at most once per panel, and only while the job is
  // accepted, the question is on record and not yet confirmed, and the start lies ahead.
  if (askedStillComing_ || core::attendanceStateOf(record_) != core::AttendanceState::Accepted) return;
  if (!core::instantOf(record_, "confirmAskedAt") || core::isBool(record_, "confirmed", true)) return;
  const auto now = static_cast<std::int64_t>(std::floor(app_.device().loop().wallClock()));
  if (now >= times_.start) return;
  // Set before the answer, so dismissing the alert doesn't bring it back with the next fetch.
  askedStillComing_ = true;
  app_.showAlert({"Still coming?", "Please confirm that you are still coming to this job.", {"YES", "NO"}},
                 lifetime_.guard([this](port::AlertResult result) {
                   if (result.dismissed()) return;
                   app_.qx().waitOn("Sending Data ...");
                   // Buttons count from 1 in the order listed: YES is 1 and sends true, NO is 2
                   // and sends false.
                   sendStillComing(result.buttonIndex == 1);
                 }));
}

void AttendancePanel::sendStillComing(bool coming) {
  nlohmann::json params = jobParams();
  params["coming"] = coming;
  app_.backend().callFunction("stillcoming", params, lifetime_.guard([this, coming](const backend::Result& result) {
    // Handled here so that the retry repeats the answer the guard gave.
    if (!result.ok() && result.lostInTransit()) {
      app_.connectionErrorOrBack(lifetime_.guard([this, coming] { sendStillComing(coming); }),
                                 lifetime_.guard([this] { app_.qx().waitOff(); }));
      return;
    }
    stepAnswered(result, "Still coming?", &AttendancePanel::fetch);
  }));
}

}  // namespace screens

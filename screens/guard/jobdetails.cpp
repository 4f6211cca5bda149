/*
 * Shows one job's details to a guard and, for an accepted job, lets the guard withdraw or record
 * attendance. The opener must fill setup_Event, updateEvent and showjobinfo in the session first:
 * create() lays out the fixed parts from them, and show() then picks the pictures, the pay and
 * whether withdrawal is offered. The attendance panel reports arrival and code entry back through
 * callbacks, which can hide the withdrawal. A confirmed withdrawal goes to the backend, is marked
 * in the session's list and leads back to the accepted jobs.
 */
#include "screens/guard/jobdetails.hpp"

#include <cstdint>
#include <string>

#include "backend/encoding.hpp"
#include "core/constants.hpp"
#include "core/place_clock.hpp"
#include "core/job_list.hpp"
#include "core/job_pay.hpp"
#include "core/record_fields.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;

// Indexed by the event's attire number less one; each pair holds the off picture, then the on
// picture.
constexpr const char* kAttireFrames[4][2] = {{"clothing_suit_up@2x", "clothing_suit_down@2x"},
                                             {"clothing_shirt_up@2x", "clothing_shirt_down@2x"},
                                             {"clothing_polo_up@2x", "clothing_polo_down@2x"},
                                             {"clothing_provided_up@2x", "clothing_provided_down@2x"}};
constexpr const char* kAssignmentFrames[4] = {"assignment_access_down@2x", "assignment_event_down@2x",
                                              "assignment_property_down@2x", "assignment_private_down@2x"};

// Where the items stand on the details box (320 x 607), from its top-left.
constexpr double kBoxWidth = 320;
// Also sets how far the details scroll (10 more than this), so a taller box picture needs a change
// here.
constexpr double kBoxHeight = 607;
constexpr double kTextLeft = 20;
constexpr double kNameY = 32;
constexpr double kAddressY = 74;
constexpr double kDateY = 134;
constexpr double kIconsY = 226;
constexpr double kAttireX = 60;
constexpr double kAssignmentX = 210;
constexpr double kPayY = 312;
constexpr double kNotesTop = 358;
constexpr double kNotesWidth = 280;
constexpr double kNotesHeight = 68;
constexpr double kWithdrawLabelY = 464;  // under the notes' rule
constexpr double kCancelY = 502;
constexpr double kAttendanceTop = 542;

// Text is centred vertically on y. anchorX decides which part of the line stands at x: 0 the left
// end, 0.5 the middle, 1 the right end.
engine::TextPtr addText(core::App& app, engine::Group& group, const std::string& text, double size, double x,
                        double y, double anchorX, const std::string& id) {
  engine::TextStyle style;
  style.font = "Roboto-Thin";
  style.fontSize = size;
  auto line = app.display().newText(text, style, &group);
  line->setAnchor(anchorX, 0.5);
  line->setPosition(x, y);
  line->setId(id);
  return line;
}

}  // namespace

void JobDetails::create(const engine::SceneEvent& /*event*/) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();
  const core::Session& s = app_.session();
  const core::Record& event = s.setup_Event;
  // A copy, not a reference, since value() may give back the default. An event without an address
  // gets an empty object for the address lines to read from.
  const core::Record address = event.value("address", core::Record::object());

  const double top = addScreenChrome(app_, view(), "J |2| O |2| B |10| D |2| E |2| T |2| A |2| I |2| L |2| S");
  engine::ButtonPtr backButton = kit.buttonWidget(
      1, &view(), 0, 0, "back_up@2x", "back_down@2x", [this](engine::Button&) { back(); }, {.id = "back"});
  const port::Size size = backButton->image() ? backButton->image()->size() : port::Size{};
  backButton->setPosition(kit.ScreenLeft + size.width / 2, kit.ScreenTop + size.height / 2);

  auto scroll = engine::ScrollView::create(app_.runtime(), {.id = "details",
                                                            .x = kit.ScreenCenterX,
                                                            .y = top,
                                                            .anchorX = 0.5,
                                                            .anchorY = 0,
                                                            .width = kit.dCW,
                                                            .height = kit.ScreenBottom - top,
                                                            .scrollHeight = kBoxHeight + 10,
                                                            .verticalScroll = true,
                                                            .horizontalScroll = false});
  view().insert(scroll);
  engine::GroupPtr box = display.newGroup();
  scroll->insert(box);
  // Centres the box on the content width: a width of 360 leaves 20 on either side.
  box->setX((kit.dCW - kBoxWidth) / 2);
  auto back = display.newImageRect("gfx/event_details_guard_box.png", kBoxWidth, kBoxHeight, box.get());
  back->setAnchor(0, 0);
  back->setPosition(0, 0);
  back->setId("detailsBox");

  // showjobinfo is false for an accepted job; only then does the guard's own name stand on the
  // box.
  if (!s.showjobinfo) {
    addText(app_, *box, core::textOf(s.myData, "firstName") + " " + core::textOf(s.myData, "lastName"), 16, kTextLeft,
            kNameY, 0, "name");
  }
  addText(app_, *box, core::textOf(address, "streetDetail") + " " + core::textOf(address, "street"), 14, kTextLeft,
          kAddressY, 0, "address1");
  addText(app_, *box,
          core::textOf(address, "city") + ", " + core::textOf(address, "region") + " " +
              core::textOf(address, "postalCode"),
          14, kTextLeft, kAddressY + 18, 0, "address2");
  addText(app_, *box,
          core::setupDateLine(app_.device().calendar(), event, app_.device().loop().wallClock(),
                              core::intOf(event, "numhours", 0)),
          14, kTextLeft, kDateY, 0, "date");

  // All four pictures of each kind are stacked on the same spot, and show() makes at most one of
  // each visible.
  for (int i = 0; i < 4; ++i) {
    attire_[static_cast<std::size_t>(i)] = engine::Switch::create(
        app_.runtime(), {.id = "attire" + std::to_string(i + 1),
                         .x = kAttireX,
                         .y = kIconsY,
                         .style = engine::SwitchStyle::Radio,
                         .sheet = kit.mySheets[5],
                         .offFrame = kAttireFrames[i][0],
                         .onFrame = kAttireFrames[i][1]});
    box->insert(attire_[static_cast<std::size_t>(i)]);
    assignment_[static_cast<std::size_t>(i)] = box->insert(kit.qxImageRect(2, kAssignmentX, kIconsY, kAssignmentFrames[i]));
    assignment_[static_cast<std::size_t>(i)]->setId("assignment" + std::to_string(i + 1));
  }

  // Empty until show() knows the pay. It is anchored at its right end, at 320 - 20 = 300, so a
  // longer amount grows to the left.
  pay_ = addText(app_, *box, "", 30, kBoxWidth - kTextLeft, kPayY, 1, "pay");
  pay_->setColor(qx::kAccent);

  // The notes wrap within their block and what does not fit is cut.
  engine::ContainerPtr notesBlock = display.newContainer(kNotesWidth, kNotesHeight, box.get());
  notesBlock->setAnchor(0, 0);
  notesBlock->setPosition(kTextLeft, kNotesTop);
  const auto notes = event.find("comments");
  engine::TextStyle notesStyle;
  notesStyle.font = "Roboto-Thin";
  notesStyle.fontSize = 13;
  notesStyle.wrapWidth = kNotesWidth;
  // Missing notes, or a value that is not a string, give the stock sentence; an empty string is
  // drawn as it is and leaves the block blank.
  auto notesText = display.newText(notes != event.end() && notes->is_string() ? notes->get<std::string>()
                                                                               : std::string("No client notes."),
                                   notesStyle, notesBlock.get());
  notesText->setAnchor(0, 0);
  notesText->setPosition(0, 0);
  notesText->setId("notes");

  // The button's picture says only CANCEL: the line above says what it does.
  withdrawLabel_ = addText(app_, *box, "Withdraw from this job", 14, kBoxWidth / 2, kWithdrawLabelY, 0.5,
                           "withdrawLabel");
  withdrawLabel_->setColor(qx::kAccent);
  // The button keeps the index as it stood when the view was made, so the question, the call and
  // its retries all use the same one even if updateEvent changes.
  const int index = s.updateEvent;
  cancel_ = kit.buttonWidget(
      4, box.get(), kBoxWidth / 2, kCancelY, "cancel__long_btn_up@2x", "cancel__long_btn_down@2x",
      [this, index](engine::Button&) { cancelTapped(index); }, {.id = "cancelJob"});
  // A panel left from an earlier view is dropped first. For a job on offer the pointer stays null,
  // which show() checks before starting it.
  attendance_.reset();
  if (!s.showjobinfo) {
    attendance_ = std::make_unique<AttendancePanel>(app_, *box, kAttendanceTop, kBoxWidth, viewLifetime());
    // On a phone the panel lies under the fold: once it offers a step (or
    // asks for the code), the details scroll to their end, where it is.
    attendance_->onReveal([scrollView = scroll.get()] { scrollView->scrollToPosition(-scrollView->scrollHeight()); });
    // Both this callback and the next store one flag and leave the decision to showWithdrawal, so
    // it does not matter which of them comes first.
    attendance_->onArrival([this](bool arrived) {
      arrived_ = arrived;
      showWithdrawal();
    });
    attendance_->onCodeEntry([this](bool open) {
      codeOpen_ = open;
      showWithdrawal();
    });
  }
}

// Waits for the "did" phase, and the curtain opens only at the end, when the pictures, pay and
// buttons are set.
void JobDetails::show(const engine::SceneEvent& event) {
  if (event.phase != engine::Phase::Did || !hasView()) return;
  core::Session& s = app_.session();
  const core::Record& setup = s.setup_Event;
  // Everything is hidden first, because show() can run again on the same view and the earlier
  // choice must not remain.
  for (std::size_t i = 0; i < 4; ++i) {
    attire_[i]->setVisible(false);
    attire_[i]->setState(false);
    assignment_[i]->setVisible(false);
  }
  const int jobType = core::intOf(setup, "jobType", 0);
  // Job types count from 1 and the array from 0: type 3 shows assignment_[2], the property
  // picture. Zero, a missing value or one above 4 shows no picture instead of reading past the
  // array.
  if (jobType >= 1 && jobType <= 4) assignment_[static_cast<std::size_t>(jobType - 1)]->setVisible(true);
  const int attire = core::intOf(setup, "attire", 0);
  if (attire >= 1 && attire <= 4) {
    attire_[static_cast<std::size_t>(attire - 1)]->setVisible(true);
    attire_[static_cast<std::size_t>(attire - 1)]->setState(true);
  }
  pay_->setText(core::payText(core::realOf(setup, "cost"), core::realOf(setup, "numhours")));

  // The details come from setup_Event, but `diff` and the attendance need the entry in the
  // session's list, which may be gone.
  const core::Record* job = core::jobAt(s, s.updateEvent);
  const double diff = job != nullptr ? core::realOf(*job, "diff") : 0;
  // A job that is no longer listed counts as a `diff` of 0, so withdrawal is not offered for it.
  withdrawable_ = !s.showjobinfo && diff > 0;
  showWithdrawal();
  if (attendance_ && job != nullptr) attendance_->start(*job);
  app_.qx().FadeIn(kFade);
}

// The one place that shows or hides the button and its label, so they cannot disagree. When code
// entry opens on a withdrawable job both vanish; when it closes they return, unless the guard has
// arrived by then.
void JobDetails::showWithdrawal() {
  const bool shown = withdrawable_ && !arrived_ && !codeOpen_;
  cancel_->setVisible(shown);
  withdrawLabel_->setVisible(shown);
}

void JobDetails::cancelTapped(int index) {
  // NO comes first, so that the return key keeps the job.
  app_.showAlert({"Withdraw from this job",
                  "Are you sure you want to withdraw from this job? It leaves your accepted jobs and its place goes "
                  "back on offer.",
                  {"NO", "WITHDRAW"}},
                 viewLifetime().guard([this, index](port::AlertResult result) {
                   // Buttons count from 1, so 2 is WITHDRAW. NO and any other result leave the job
                   // as it is.
                   if (result.buttonIndex != 2) return;
                   app_.qx().waitOn("Cancelling Job");
                   sendWithdrawal(index);
                 }));
}

// Serves both the first try and RETRY, and expects the overlay to be up already. The job is looked
// up afresh each time, since the list may have changed while the error alert was open.
void JobDetails::sendWithdrawal(int index) {
  core::Session& s = app_.session();
  const core::Record* job = core::jobAt(s, index);
  // Nothing is sent for a job that is gone; taking the overlay down gives the screen back to the
  // guard.
  if (job == nullptr) {
    app_.qx().waitOff();
    return;
  }
  // The status is what makes this a withdrawal, though the function is named "acceptjob".
  // numGuards is passed on as stored, or as 0 when the record has none.
  const nlohmann::json params = {
      {"ownerId", backend::pointer("_User", core::textOf(s.myData, "objectId"))},
      {"jobId", backend::pointer("ClientEvent", core::textOf(*job, "objectId"))},
      {"status", std::string(core::JOB_CANCELLED)},
      {"numguards", job->value("numGuards", nlohmann::json(0))},
  };
  app_.backend().callFunction(
      "acceptjob", params, viewLifetime().guard([this, index](const backend::Result& result) {
        core::Session& session = app_.session();
        if (!result.ok()) {
          // The job stays accepted. Taken away by a suspend, the alert
          // leaves the details usable without the overlay.
          app_.connectionErrorOrBack(viewLifetime().guard([this, index] { sendWithdrawal(index); }),
                                     viewLifetime().guard([this] { app_.qx().waitOff(); }));
          return;
        }
        // Found again by index rather than through the earlier pointer, which may no longer be
        // valid when the answer comes. The lists choose their cards by `available`, so the stored
        // record has to change for the job to leave the accepted ones without a new fetch.
        if (core::Record* withdrawn = core::jobAt(session, index)) {
          (*withdrawn)["available"] = std::string(core::JOB_CANCELLED);
        }
        session.refresheventdata = false;
        app_.qx().FadeOut(kFade, "accepted");
      }));
}

// Returns to the list that the job belongs to, judged by the same flag that shaped this view.
void JobDetails::back() { app_.qx().FadeOut(kFade, app_.session().showjobinfo ? "showjobs" : "accepted"); }

}  // namespace screens

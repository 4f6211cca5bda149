/*
 * Runs the list of jobs on offer and carries a guard's answer through to the backend. The base
 * list draws the cards and calls back here for the buttons under each one. A tap leads through
 * sendAnswer to onAnswer, which marks the session's record and either rebuilds the list or goes on
 * to sendAcceptMail and then the accepted jobs. The steps pass the job's index along and look the
 * record up again each time, so each copes with a job that is no longer there.
 */
#include "screens/guard/showjobs.hpp"

#include "backend/encoding.hpp"
#include "core/constants.hpp"
#include "core/event_countdown.hpp"
#include "core/job_accept_mail.hpp"
#include "core/job_list.hpp"
#include "core/notifications.hpp"
#include "core/record_fields.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr double kButtonRowHeight = 35;
constexpr double kButtonSpread = 79;  // from the centre to each button's centre

}  // namespace

void ShowJobs::didShow() {
  core::Session& s = app_.session();
  core::resetBadge(app_);
  if (s.refresheventdata) {
    LoadJobs();
  } else {
    // With no fetch to start, a wait overlay still showing from before has to be taken down here.
    app_.qx().waitOff();
  }
  // A fetch under way builds the list when it answers.
  afterEntering([this] {
    if (!app_.session().refresheventdata) fill_scroll();
  });
}

// The countdown stops before the cards are built and starts again in afterCards, so with no card
// it stays stopped.
void ShowJobs::beforeCards() { app_.stopEventCoundown(); }

void ShowJobs::afterCards(bool anyCard) {
  if (anyCard) core::setEventCoundown(app_);
}

// Each handler holds the card's index, through which a tap finds its job in the session. The
// return value is the height the button row takes.
double ShowJobs::drawUnderCard(int index, double top) {
  qx::QX& kit = app_.qx();
  const double centre = kit.dCW / 2;
  // The buttons sit 4 above the middle of their row: with top at 100, y is 100 + 17.5 - 4 = 113.5.
  const double y = top + kButtonRowHeight / 2 - 4;
  auto decline = kit.buttonWidget(
      4, nullptr, centre - kButtonSpread, y, "decline_up@2x", "decline_down@2x",
      [this, index](engine::Button&) { declineTapped(index); }, {.id = "decline"});
  auto accept = kit.buttonWidget(
      4, nullptr, centre + kButtonSpread, y, "accept_up@2x", "accept_down@2x",
      [this, index](engine::Button&) { acceptTapped(index); }, {.id = "accept"});
  list().insert(keep(decline));
  list().insert(keep(accept));
  return kButtonRowHeight;
}

// A job that can't be found counts as cancelled, so a tap on its buttons does nothing.
bool ShowJobs::jobIsCancelled(int index) const {
  const core::Record* job = core::jobAt(app_.session(), index);
  return job == nullptr || core::textOf(*job, "status") == core::JOB_CANCELLED;
}

void ShowJobs::acceptTapped(int index) {
  if (menuOpen() || jobIsCancelled(index)) return;
  if (core::acceptedJobOnSameDay(app_.session(), index)) {
    app_.showAlert({"Accept Job", "You already have an event on this day.", {"OK"}});
    return;
  }
  // The overlay goes up only after the checks, since their early returns would leave it on.
  app_.qx().waitOn("Accepting Job");
  sendAnswer(index, std::string(core::JOB_ACCEPTED));
}

void ShowJobs::declineTapped(int index) {
  if (jobIsCancelled(index)) return;
  // NO comes first, so that the return key keeps the offer.
  app_.showAlert({"Decline this job",
                  "Are you sure you want to decline this job? It leaves your list and is not offered to you again.",
                  {"NO", "DECLINE"}},
                 viewLifetime().guard([this, index](port::AlertResult result) {
                   // Button numbers start at 1, so 2 is DECLINE; with any other result the offer
                   // stays as it was.
                   if (result.buttonIndex != 2) return;
                   app_.qx().waitOn("Declining Job");
                   sendAnswer(index, std::string(core::JOB_DECLINED));
                 }));
}

void ShowJobs::sendAnswer(int index, std::string status) {
  core::Session& s = app_.session();
  const core::Record* job = core::jobAt(s, index);
  if (job == nullptr) {
    app_.qx().waitOff();
    return;
  }
  const nlohmann::json jobId = backend::pointer("ClientEvent", core::textOf(*job, "objectId"));
  // A place given up after the start (an agent who did not come) is taken
  // as a replacement; before it, as any job.
  const bool replacement = status == core::JOB_ACCEPTED &&
                           core::startOf(*job) <= static_cast<std::int64_t>(app_.device().loop().wallClock());
  // A replacement sends the job alone; an ordinary answer also names the guard, the status and the
  // number of guards, 0 when the record has none.
  const nlohmann::json params = replacement ? nlohmann::json{{"jobId", jobId}}
                                            : nlohmann::json{
                                                  {"ownerId", backend::pointer("_User", core::textOf(s.myData, "objectId"))},
                                                  {"jobId", jobId},
                                                  {"status", status},
                                                  {"numguards", job->value("numGuards", nlohmann::json(0))},
                                              };
  app_.backend().callFunction(replacement ? "acceptreplacement" : "acceptjob", params,
                              viewLifetime().guard([this, index, status](const backend::Result& result) {
                                onAnswer(index, status, result);
                              }));
}

void ShowJobs::onAnswer(int index, const std::string& status, const backend::Result& result) {
  core::Session& s = app_.session();
  core::Record* job = core::jobAt(s, index);
  if (!result.ok()) {
    // A failed call changes no record, so RETRY can send the same index and status again.
    connectionErrorThen([this, index, status] { sendAnswer(index, status); });
    return;
  }
  if (job == nullptr) {
    app_.qx().waitOff();
    return;
  }
  if (status == core::JOB_DECLINED) {
    (*job)["available"] = std::string(core::JOB_DECLINED);
    // The record is marked first, so that the rebuild already sees the job as declined.
    rebuild();
    app_.qx().waitOff();
    return;
  }
  // A response without "result" gives null here, and only the JOB_FULL text stops the acceptance.
  const nlohmann::json answer = result.response.value("result", nlohmann::json());
  if (answer.is_string() && answer == core::JOB_FULL) {
    (*job)["available"] = std::string(core::JOB_FULL);
    // The overlay goes with the rebuilt list's fade-in.
    app_.showAlert({"Accept Job", "This Job has been fulfilled or is no longer available", {"OK"}},
                   viewLifetime().guard([this](port::AlertResult) { rebuild(); }));
    return;
  }
  (*job)["available"] = std::string(core::JOB_ACCEPTED);
  // While this is false, didShow fills the list from the session's records instead of fetching
  // them.
  s.refresheventdata = false;
  sendAcceptMail(index);
}

// Runs once the acceptance is recorded, so a retry here repeats only the e-mail, never the
// acceptance.
void ShowJobs::sendAcceptMail(int index) {
  core::Session& s = app_.session();
  const core::Record* job = core::jobAt(s, index);
  if (job == nullptr) {
    app_.qx().waitOff();
    return;
  }
  app_.backend().callFunction(
      "guardacceptemail", core::acceptMailParams(*job, s.myData, app_.device().calendar()),
      viewLifetime().guard([this, index](const backend::Result& result) {
        if (!result.ok()) {
          // Taken away by a suspend, the alert leaves the job accepted and
          // the list rebuilt without it.
          app_.connectionErrorOrBack(viewLifetime().guard([this, index] { sendAcceptMail(index); }),
                                     viewLifetime().guard([this] { rebuild(); }));
          return;
        }
        app_.qx().FadeOut(kFade, "accepted");
      }));
}

}  // namespace screens

/*
 * Shows a guard's jobs as a scrolling list of cards and keeps it in step with the session's job
 * list. A fetch puts up the wait overlay, onJobs stores the answer in the session, and rebuild
 * draws the cards from there; a short timer then removes the overlay and fades the list in. Cards
 * are known by their one-based index in the session's list, which touches and countdown redraws
 * use to find the record again. A job named by a notification is opened after the rebuild, once
 * the fresh list is stored.
 */
#include "screens/guard/job_list_screen.hpp"

#include <utility>

#include "backend/encoding.hpp"
#include "core/constants.hpp"
#include "core/job_list.hpp"
#include "core/record_fields.hpp"
#include "screens/common/drawer_screen.hpp"
#include "screens/common/email_confirmation_notice.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
// The list stays invisible for this long after it is filled, then takes kListFade to appear: 500 +
// 500, so it is fully visible after about a second.
constexpr port::Millis kListDelay = 500;
constexpr port::Millis kListFade = 500;
constexpr double kFirstCardTop = 6;
constexpr double kBottomSpace = 60;  // lets the last row scroll clear of the bottom
// How far a finger may move on a card before the touch counts as scrolling.
constexpr double kDragThreshold = 10;

}  // namespace

void GuardJobList::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  // The scene object can outlast its view, so what is left of an earlier view is dropped before
  // new objects are made.
  drawn_.clear();
  cards_.clear();
  filling_ = false;

  engine::Container& content = makeContainer();
  const Look shape = look();
  const double top = addScreenChrome(app_, content, shape.title);
  addMenuButton();

  engine::ButtonPtr reload = kit.buttonWidget(
      4, &content, 0, 0, "reload_up@2x", "reload_down@2x",
      [this](engine::Button&) {
        if (!menuOpen()) LoadJobs();
      },
      {.id = "reload"});
  const port::Size size = reload->image() ? reload->image()->size() : port::Size{};
  // The button is made at 0, 0 because its place depends on its picture's size. A picture of 60 x
  // 40 puts the centre 30 left of the right edge and 20 below the top, so it sits exactly in the
  // corner.
  reload->setPosition(kit.ScreenRight - size.width / 2, kit.ScreenTop + size.height / 2);

  emptyImage_ = content.insert(kit.qxImageRect(shape.emptySheet, kit.ScreenCenterX, top + 20, shape.emptyFrame, 0.5, 0));
  emptyImage_->setId("emptyList");
  emptyImage_->setVisible(false);

  list_ = engine::ScrollView::create(app_.runtime(), {.id = "jobList",
                                                      .x = kit.ScreenCenterX,
                                                      .y = top,
                                                      .anchorX = 0.5,
                                                      .anchorY = 0,
                                                      .width = kit.dCW,
                                                      .height = kit.ScreenBottom - top,
                                                      .verticalScroll = true,
                                                      .horizontalScroll = false});
  content.insert(list_);
  list_->setAlpha(0);
}

void GuardJobList::show(const engine::SceneEvent& event) {
  if (!hasView()) return;
  if (event.phase == engine::Phase::Will) {
    drawerScreenWillShow(app_, container());
  } else {
    didShow();
  }
}

// filling_ is set by fill_scroll and cleared only by create, so on the drawer path the step is
// skipped once this view's list has been filled. On the curtain path it runs regardless.
void GuardJobList::afterEntering(std::function<void()> step) {
  if (!menuOpen()) {
    app_.qx().FadeIn(kFade, viewLifetime().guard(std::move(step)));
    return;
  }
  process_list(app_, container().shared_from_this());
  if (!filling_) step();
}

void GuardJobList::fetchJobs(const std::string& waitText) {
  app_.qx().waitOn(waitText);
  // Kept apart from the overlay so that a retry can send the request again while the overlay is
  // still up.
  requestJobs();
}

void GuardJobList::requestJobs() {
  const nlohmann::json params = {
      {"ownerId", backend::pointer("_User", core::textOf(app_.session().myData, "objectId"))}};
  app_.backend().callFunctionTaking("getJobs", params,
                                    viewLifetime().guard([this](backend::Result& result) { onJobs(result); }));
}

void GuardJobList::onJobs(backend::Result& result) {
  core::Session& s = app_.session();
  // A failure, or an answer that is not a job list, keeps the old list.
  // The jobs kept are moved out of the answer.
  const auto list = result.response.find("result");
  // The order matters: the iterator is followed only once it is known to be valid, and
  // storeJobList comes last because it is handed the answer to move from.
  if (!result.ok() || list == result.response.end() ||
      !core::storeJobList(s, std::move(*list), app_.device().calendar(), app_.printNote())) {
    connectionErrorThen([this] { requestJobs(); });
    return;
  }
  rebuild();
  s.refresheventdata = false;
  openJobToView();
}

void GuardJobList::openJobToView() {
  core::Session& s = app_.session();
  if (s.jobToView.empty()) return;
  // Emptied before the search, so the request is spent whether or not the job is found and a later
  // fetch does not open it again.
  const std::string wanted = std::exchange(s.jobToView, {});
  const auto [goneTitle, ifGone] = std::exchange(s.jobToViewGone, {});
  // Not listed (declined, taken, over): the list is what the guard sees,
  // told why where the notification said (a cancelled job).
  for (int index = 1; index <= core::jobCount(s); ++index) {
    const core::Record* job = core::jobAt(s, index);
    if (job == nullptr || core::textOf(*job, "objectId") != wanted) continue;
    // The search covers the whole stored list, not just the jobs this screen shows, so the record
    // itself decides how the details open rather than opensAvailableJob().
    const bool accepted = core::textOf(*job, "available") == core::JOB_ACCEPTED;
    if (!core::openJob(s, index, app_.device().calendar())) return;
    s.showjobinfo = !accepted;
    // The list's own fade-in never comes: its overlay goes now.
    app_.qx().waitOff();
    app_.qx().FadeOut(kFade, "jobdetails");
    return;
  }
  if (!ifGone.empty()) app_.showAlert({goneTitle, ifGone, {"OK"}});
}

void GuardJobList::connectionErrorThen(std::function<void()> retry) {
  // The wait overlay stays up under the alert and through the retry. CANCEL
  // gives the call up; it and an alert taken away by a suspend leave the
  // screen usable without the overlay; after a suspend the
  // resume that follows brings the guard back to a freshly loaded list.
  app_.connectionErrorOrBack(viewLifetime().guard(std::move(retry)),
                             viewLifetime().guard([this] { app_.qx().waitOff(); }));
}

void GuardJobList::emptyScroll() {
  for (const engine::DisplayPtr& object : drawn_) {
    if (object) object->removeSelf();
  }
  // drawn_ and cards_ share ownership of the same groups, so both are cleared to let the removed
  // objects go.
  drawn_.clear();
  cards_.clear();
}

// Draws from the session alone, so the list must be stored before this is called. It removes
// nothing itself: called without emptyScroll, it would draw over the old cards.
void GuardJobList::fill_scroll() {
  core::Session& s = app_.session();
  beforeCards();
  list_->setAlpha(0);
  filling_ = true;

  double y = kFirstCardTop;
  if (kind_ == JobCardKind::Accepted && s.myEventData.size() < core::kJobListClosingEntries) {
    engine::TextStyle style;
    style.font = "Roboto-Thin";
    style.fontSize = 14;
    auto notice = keep(app_.display().newText("No Jobs found, please check back later.", style));
    list_->insert(notice);
    notice->setAnchor(0.5, 0);
    notice->setPosition(app_.qx().dCW / 2, y);
    // The notice pushes the first card down: with a height of 20, y goes from 6 to 32.
    y += notice->height() + 6;
  }

  bool anyCard = false;
  for (int index = 1; index <= core::jobCount(s); ++index) {
    const core::Record* job = core::jobAt(s, index);
    if (job == nullptr || core::textOf(*job, "available") != listed()) continue;
    EventCard card = newEventCard(app_, list_->content(), *job, app_.qx().dCW / 2, y, cardTouch(index),
                                  jobCardOptions(kind_));
    keep(card.group);
    if (card.statusLine) card.statusLine->setId("countdown");
    if (card.stamp) card.stamp->setId("cancelled");
    // Keyed by the session's index, not by the row: if only jobs 1 and 3 match, their cards stand
    // one under the other but are kept as 1 and 3.
    cards_[index] = card;
    y += kCardSpacing;
    // y has already moved past the card, so the extra drawing starts below it and its height
    // pushes the next card down.
    y += drawUnderCard(index, y);
    anyCard = true;
  }
  emptyImage_->setVisible(!anyCard);
  afterCards(anyCard);
  list_->setScrollHeight(y + kBottomSpace);
  noticeUnconfirmedEmailOnce(app_);

  // The overlay goes just as the fade-in starts. The timer is tied to the view, so it does not
  // touch a list that has gone.
  app_.runtime().timers().after(
      kListDelay,
      viewLifetime().guard([this] {
        app_.qx().waitOff();
        app_.runtime().transitions().to(list_, {{engine::Prop::Alpha, 1}}, {.time = kListFade});
      }),
      &viewLifetime());
}

// Changes only the texts of cards already drawn. A job that has left the list, or whose
// `available` no longer matches, is skipped and its card stays until the next rebuild.
void GuardJobList::updateEventTime() {
  const core::Session& s = app_.session();
  if (s.myEventData.size() < core::kJobListClosingEntries) return;
  for (const auto& [index, card] : cards_) {
    const core::Record* job = core::jobAt(s, index);
    if (job == nullptr || core::textOf(*job, "available") != listed() || !card.statusLine) continue;
    card.statusLine->setText(cardStatusText(*job, jobCardOptions(kind_).status));
  }
}

engine::TouchListener GuardJobList::cardTouch(int index) {
  return [this, index](const engine::TouchEvent& event) {
    if (menuOpen()) return true;  // ignored; the menu stays open
    switch (event.phase) {
      case engine::TouchPhase::Began:
        if (event.target != nullptr && event.target->stage() != nullptr) {
          // With the focus set, the rest of this touch comes to the card even when the finger
          // slides off it.
          event.target->stage()->setFocus(event.id, event.target);
        }
        break;
      case engine::TouchPhase::Moved:
        // Past the threshold the list takes the touch over, so a scroll does not end by opening
        // the job.
        list_->takeFocusIfDragged(event, kDragThreshold);
        break;
      case engine::TouchPhase::Ended:
        openJob(index);
        break;
      case engine::TouchPhase::Cancelled:
        break;
    }
    return true;
  };
}

void GuardJobList::openJob(int index) {
  core::Session& s = app_.session();
  if (!core::openJob(s, index, app_.device().calendar())) return;
  // Set before the scene change, because the details read it while they are being built.
  s.showjobinfo = opensAvailableJob();
  app_.qx().FadeOut(kFade, "jobdetails");
}

}  // namespace screens

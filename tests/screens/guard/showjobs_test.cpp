// The jobs on offer: loading on show with the badge reset, which jobs get a
// card, the countdowns, accepting (same day, full, the e-mail, RETRY) and
// declining, and opening a job.

#include <gtest/gtest.h>

#include "tests/screens/guard/guard_run.hpp"

namespace {

using guard_testing::eventPointer;
using guard_testing::GuardRun;
using guard_testing::job;
using guard_testing::jobList;
using guard_testing::kDay;
using guard_testing::kHour;
using guard_testing::kNow;
using guard_testing::userPointer;
using nlohmann::json;

// Signing in is enough to start both calls: the scene is already showjobs, with resetbadge and
// getJobs sent, before any answer has come.
TEST(ShowJobs, AnApprovedGuardLandsOnItsJobsWhichLoadWithTheBadgeReset) {
  GuardRun g;
  g.run.h.device().push().setBadge(3);
  g.signIn();
  ASSERT_EQ(g.run.scene(), "showjobs");
  EXPECT_EQ(g.waitText(), "Loading Jobs");
  ASSERT_TRUE(g.run.fake().last("callFunction:resetbadge"));
  // The badge call names the guard by its plain id, while getJobs takes it as a pointer, so the
  // two params are not interchangeable.
  EXPECT_EQ(g.run.fake().last("callFunction:resetbadge")->params, json({{"recipientId", "g1"}}));
  ASSERT_TRUE(g.run.fake().last("callFunction:getJobs"));
  EXPECT_EQ(g.run.fake().last("callFunction:getJobs")->params, json({{"ownerId", userPointer("g1")}}));

  // The start is 86400 + 3600 + 61 seconds away. Whole days, hours and minutes are counted and the
  // odd second is dropped, which gives 1 Day 1 Hrs 1 Mins.
  g.answerJobs(jobList({job("a", kNow + kDay + kHour + 61)}));
  EXPECT_EQ(g.waitText(), "");
  EXPECT_EQ(g.countdowns(), std::vector<std::string>{"1 Day 1 Hrs 1 Mins"});
  EXPECT_FALSE(g.emptyImageShown());
  EXPECT_TRUE(g.clockRunning());
  // A finished load leaves the flag down.
  EXPECT_FALSE(g.run.session().refresheventdata);
}

// The second argument of jobList holds the ids the guard has accepted, and those jobs get no card
// on this screen.
TEST(ShowJobs, ListsOnlyTheJobsStillOnOffer) {
  struct Case {
    const char* name;
    json list;
    std::vector<std::string> countdowns;
    int stamps;
  };
  // The edges are chosen to the second. With 59 seconds to go a card still counts down, at 0 Mins;
  // a start of exactly kNow is IN PROGRESS. As the jobs last 4 hours, one begun at kNow - 4 *
  // kHour is just over and reads COMPLETED, while one begun a second later is still IN PROGRESS.
  const Case cases[] = {
      {"no jobs", jobList({}), {}, 0},
      {"every job accepted", jobList({job("a", kNow + kDay), job("b", kNow + 2 * kDay)}, {"a", "b"}), {}, 0},
      {"one accepted, one on offer",
       jobList({job("a", kNow + kDay), job("b", kNow + 2 * kDay + 5 * kHour + 30 * 60)}, {"a"}),
       {"2 Day 5 Hrs 30 Mins"},
       0},
      // A job its client cancelled keeps counting down, under the stamp.
      {"cancelled by its client", jobList({job("a", kNow + 59, {{"status", "Cancelled"}})}), {"0 Day 0 Hrs 0 Mins"}, 1},
      {"started and over",
       jobList({job("a", kNow), job("b", kNow - 4 * kHour), job("c", kNow - 4 * kHour + 1)}),
       {"IN PROGRESS", "COMPLETED", "IN PROGRESS"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run for each case, so that no card, session entry or recorded call is carried over
    // from the case before.
    GuardRun g;
    g.onJobs(c.list);
    EXPECT_EQ(g.countdowns(), c.countdowns);
    EXPECT_EQ(g.stamps(), c.stamps);
    // The placeholder image and the clock are opposites, both decided by whether there is a card:
    // an empty list shows the image and leaves the clock stopped.
    EXPECT_EQ(g.emptyImageShown(), c.countdowns.empty());
    EXPECT_EQ(g.clockRunning(), !c.countdowns.empty());
    // Cancelled, started and finished jobs carry both buttons too. What a press does is decided
    // when it comes, as the cancelled-job test below shows.
    EXPECT_EQ(g.shownWithId("accept"), static_cast<int>(c.countdowns.size()));
    EXPECT_EQ(g.shownWithId("decline"), static_cast<int>(c.countdowns.size()));
  }
}

// timeZone is an offset from UTC in seconds: -18000 is five hours back, so 20:00 becomes 15:00,
// and -28800 is eight hours back, which gives noon.
TEST(ShowJobs, TheDateLineShowsTheStartAtTheEventsPlace) {
  GuardRun g;
  // 20:00 UTC: noon in Los Angeles (the device), 3:00 PM at a place in New York.
  // The place's zone is named, the device's own is not.
  g.onJobs(jobList({job("a", kNow + kDay, {{"timeZone", -18000}, {"timeZoneName", "America/New_York"}}),
                    job("b", kNow + kDay, {{"timeZone", -28800}})}));
  EXPECT_TRUE(g.run.h.shows("Jan 6 3:00 PM EST ( 4 Hours )"));
  EXPECT_TRUE(g.run.h.shows("Jan 6 12:00 PM ( 4 Hours )"));
}

// Accepting is a chain of two calls: the answer to acceptjob sets off guardacceptemail, and the
// scene changes only once that one is answered too.
TEST(ShowJobs, AcceptingSendsTheAnswerAndTheMailThenShowsTheAcceptedJobs) {
  GuardRun g;
  // Signed in step by step rather than through onJobs, because the guard needs an e-mail address
  // of its own and the flag has to be set before the first load.
  json guard = app_testing::kGuardApproved;
  guard["email"] = "bo@example.test";
  g.run.startToMenu();
  // Raised beforehand so that the single getJobs counted at the end also covers this case: the
  // flag must not cause a second fetch on the accepted screen.
  g.run.session().refresheventdata = true;
  app_testing::signInAs(g.run, guard);
  g.answerJobs(jobList({job("a", kNow + kDay, {{"numGuards", 3}, {"clientNotes", "Gate code 42"}})}));

  ASSERT_TRUE(g.press("accept"));
  EXPECT_EQ(g.waitText(), "Accepting Job");
  const auto* answer = g.run.fake().last("callFunction:acceptjob");
  ASSERT_TRUE(answer);
  // The job's numGuards goes out under the key numguards, in small letters, and both the guard and
  // the job are sent as pointers.
  EXPECT_EQ(answer->params, json({{"ownerId", userPointer("g1")},
                                  {"jobId", eventPointer("a")},
                                  {"status", "Accepted"},
                                  {"numguards", 3}}));
  ASSERT_TRUE(g.run.fake().answerFunction("acceptjob", "Accepted"));
  g.settle();
  const auto* mail = g.run.fake().last("callFunction:guardacceptemail");
  ASSERT_TRUE(mail);
  // The date is kNow + kDay on the device's clock, written with two spaces before the time. The
  // job's clientNotes go out as info, and the address lines are joined by an HTML break.
  EXPECT_EQ(mail->params, json({{"eventdate", "Wed Jan 6  12:00 PM"},
                                {"address", "12 Main St<br>Burbank, CA 91502"},
                                {"hours", 4},
                                {"attire", 3},
                                {"info", "Gate code 42"},
                                {"guardtype", 1},
                                {"email", "bo@example.test"}}));
  // The mail is still unanswered here, so the guard has to be on the old screen.
  EXPECT_EQ(g.run.scene(), "showjobs");
  ASSERT_TRUE(g.run.fake().answerFunction("guardacceptemail", "sent"));
  g.settle();

  // Listed there at once, without a fetch.
  EXPECT_EQ(g.run.scene(), "accepted");
  EXPECT_EQ(g.run.fake().count("callFunction:getJobs"), 1);
  EXPECT_EQ(g.countdowns(), std::vector<std::string>{"1 Day 0 Hrs 0 Mins"});
  EXPECT_EQ(g.waitText(), "");
}

// The start time decides which function is called: a job begun 15 minutes ago goes to
// acceptreplacement, whose params hold the job alone, without a status or a number of guards.
TEST(ShowJobs, AJobAlreadyStartedIsTakenAsAReplacement) {
  // A place given up after the start, offered again: the same ACCEPT.
  for (const char* answer : {"Accepted", "Full"}) {
    SCOPED_TRACE(answer);
    GuardRun g;
    g.onJobs(jobList({job("a", kNow - 15 * 60)}));
    ASSERT_TRUE(g.press("accept"));
    EXPECT_EQ(g.run.fake().count("callFunction:acceptjob"), 0);
    EXPECT_EQ(g.run.fake().last("callFunction:acceptreplacement")->params, json({{"jobId", eventPointer("a")}}));
    // The first call fails in both rounds, so the answer below goes to the repeated one and shows
    // that RETRY sends a replacement again.
    ASSERT_TRUE(g.run.fake().fail("callFunction:acceptreplacement", "Network error"));
    g.settle();
    ASSERT_TRUE(g.run.h.driver().pressAlertButton("RETRY"));
    g.settle();
    ASSERT_TRUE(g.run.fake().answerFunction("acceptreplacement", answer));
    g.settle();
    // Both answers end as they do for acceptjob: Full brings the alert, Accepted goes on to the
    // mail.
    if (std::string(answer) == "Full") {
      ASSERT_TRUE(g.alert());
      EXPECT_EQ(g.alert()->spec.message, "This Job has been fulfilled or is no longer available");
    } else {
      EXPECT_TRUE(g.run.fake().last("callFunction:guardacceptemail"));
    }
  }
}

// The three jobs tell the ways of comparing days apart. By the UTC date, or by the date at its
// place, "late" falls on the 6th, so sameDay would pass and nextDay would be refused. On the
// device's clock "late" is on the 5th, and the results are the other way round.
TEST(ShowJobs, OneJobADayOnTheDevicesClockWhateverThePlacesZone) {
  // "late" starts 23:30 on the 5th in Los Angeles (02:30 on the 6th at its
  // place in New York); "sameDay" at 13:00 on the 5th; "nextDay" at 01:00
  // on the 6th, the same UTC date as "late".
  const json late = job("late", kNow + 11 * kHour + 30 * 60, {{"timeZone", -18000}, {"status", "Cancelled"}});
  const json sameDay = job("sameDay", kNow + kHour);
  const json nextDay = job("nextDay", kNow + 13 * kHour);
  GuardRun g;
  g.onJobs(jobList({late, sameDay, nextDay}, {"late"}));
  // "late" is accepted and gets no card, so index 0 below is sameDay and index 1 is nextDay.
  ASSERT_EQ(g.cards(), 2);

  ASSERT_TRUE(g.press("accept", 0));  // sameDay: refused, even though "late" has been cancelled since
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.title, "Accept Job");
  EXPECT_EQ(g.alert()->spec.message, "You already have an event on this day.");
  EXPECT_EQ(g.alert()->spec.buttons, std::vector<std::string>{"OK"});
  // The refusal is made on the device, before anything is sent.
  EXPECT_EQ(g.run.fake().count("callFunction:acceptjob"), 0);
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("OK"));

  ASSERT_TRUE(g.press("accept", 1));  // nextDay
  EXPECT_EQ(g.run.fake().count("callFunction:acceptjob"), 1);
  EXPECT_EQ(g.run.fake().last("callFunction:acceptjob")->params["jobId"], eventPointer("nextDay"));
}

// A full job is marked in the session rather than removed from it: entry 0 is still there as
// "Full" while its card goes. The mark lasts only until fetched entries take its place.
TEST(ShowJobs, AFullJobLeavesTheListUntilTheNextFetch) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + kDay), job("b", kNow + 2 * kDay)}));
  ASSERT_TRUE(g.press("accept", 0));
  ASSERT_TRUE(g.run.fake().answerFunction("acceptjob", "Full"));
  g.settle();
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.title, "Accept Job");
  EXPECT_EQ(g.alert()->spec.message, "This Job has been fulfilled or is no longer available");
  EXPECT_EQ(g.run.session().myEventData[0]["available"], "Full");
  // Full ends the chain, so no mail may follow it.
  EXPECT_EQ(g.run.fake().count("callFunction:guardacceptemail"), 0);
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("OK"));
  g.settle();
  EXPECT_EQ(g.countdowns(), std::vector<std::string>{"2 Day 0 Hrs 0 Mins"});
  EXPECT_EQ(g.waitText(), "");

  // The next fetch lists it again.
  ASSERT_TRUE(g.press("reload"));
  EXPECT_EQ(g.waitText(), "Loading Jobs");
  g.answerJobs(jobList({job("a", kNow + kDay), job("b", kNow + 2 * kDay)}));
  EXPECT_EQ(g.cards(), 2);
}

// Each of the two calls is repeated by itself: RETRY after a failed answer sends the answer, RETRY
// after a failed mail sends the mail.
TEST(ShowJobs, AFailedAnswerOrMailIsSentAgainByRetry) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + kDay)}));
  ASSERT_TRUE(g.press("accept"));
  // A copy, because last() gives the newest call: after RETRY that is the second one, and the
  // first one's params are needed for the comparison.
  const json sent = g.run.fake().last("callFunction:acceptjob")->params;
  ASSERT_TRUE(g.run.fake().fail("callFunction:acceptjob", "Network error"));
  g.settle();
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.title, "Connection Error");
  EXPECT_EQ(g.alert()->spec.message, "Network error, please check you Internet connection and Retry");
  // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
  // inside the braces. A list of one button has no comma and does without them.
  EXPECT_EQ(g.alert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
  // While the alert is open nothing is decided yet: the wait text stays up and the job remains
  // "Available".
  EXPECT_EQ(g.waitText(), "Accepting Job");
  EXPECT_EQ(g.run.session().myEventData[0]["available"], "Available");

  ASSERT_TRUE(g.run.h.driver().pressAlertButton("RETRY"));
  g.settle();
  EXPECT_EQ(g.run.fake().count("callFunction:acceptjob"), 2);
  EXPECT_EQ(g.run.fake().last("callFunction:acceptjob")->params, sent);
  ASSERT_TRUE(g.run.fake().answerFunction("acceptjob", "Accepted"));
  g.settle();

  const json mail = g.run.fake().last("callFunction:guardacceptemail")->params;
  ASSERT_TRUE(g.run.fake().fail("callFunction:guardacceptemail", "Network error"));
  g.settle();
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("RETRY"));
  g.settle();
  EXPECT_EQ(g.run.fake().count("callFunction:guardacceptemail"), 2);
  EXPECT_EQ(g.run.fake().last("callFunction:guardacceptemail")->params, mail);
  EXPECT_EQ(g.run.fake().count("callFunction:acceptjob"), 2);  // the answer is not sent again
  ASSERT_TRUE(g.run.fake().answerFunction("guardacceptemail", "sent"));
  g.settle();
  EXPECT_EQ(g.run.scene(), "accepted");
}

// A failed fetch can end in three ways, tried here in turn: RETRY, CANCEL and a suspend. Only a
// fetch that is answered may replace the cards.
TEST(ShowJobs, AFailedFetchKeepsTheOldListAndRetries) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + kDay)}));
  ASSERT_TRUE(g.press("reload"));
  ASSERT_TRUE(g.run.fake().fail("callFunction:getJobs", "Network error"));
  g.settle();
  EXPECT_EQ(g.alert()->spec.title, "Connection Error");
  EXPECT_EQ(g.waitText(), "Loading Jobs");
  EXPECT_EQ(g.cards(), 1);
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("RETRY"));
  g.settle();
  // One call from the sign-in, one from reload and one from RETRY.
  EXPECT_EQ(g.run.fake().count("callFunction:getJobs"), 3);
  g.answerJobs(jobList({job("a", kNow + kDay), job("b", kNow + kDay + kHour)}));
  EXPECT_EQ(g.cards(), 2);

  // CANCEL gives the fetch up and leaves the list as it was.
  ASSERT_TRUE(g.press("reload"));
  ASSERT_TRUE(g.run.fake().fail("callFunction:getJobs", "Network error"));
  g.settle();
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("CANCEL"));
  g.settle();
  EXPECT_EQ(g.alert(), nullptr);
  EXPECT_EQ(g.waitText(), "");
  EXPECT_EQ(g.cards(), 2);
  // The fourth call is this reload; CANCEL adds none.
  EXPECT_EQ(g.run.fake().count("callFunction:getJobs"), 4);

  // Taken away by a suspend, the alert leaves the screen usable.
  ASSERT_TRUE(g.press("reload"));
  ASSERT_TRUE(g.run.fake().fail("callFunction:getJobs", "Network error"));
  g.settle();
  g.run.h.device().deliver(port::LifecycleEvent::Suspend);
  g.settle();
  // No button was pressed, so the alert's removal has to clear the wait text as well. Otherwise
  // "Loading Jobs" would stay up with nothing under way.
  EXPECT_EQ(g.alert(), nullptr);
  EXPECT_EQ(g.waitText(), "");
}

TEST(ShowJobs, DecliningAsksFirstAndTakesTheJobOffTheList) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + kDay), job("b", kNow + 2 * kDay)}));
  ASSERT_TRUE(g.press("decline", 1));
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.title, "Decline this job");
  EXPECT_EQ(g.alert()->spec.message,
            "Are you sure you want to decline this job? It leaves your list and is not offered to you again.");
  // The first button is the one the return key presses: it keeps the offer.
  EXPECT_EQ(g.alert()->spec.buttons, (std::vector<std::string>{"NO", "DECLINE"}));
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("NO"));
  g.settle();
  // NO sends nothing and leaves the card in place, which is why the same button can be pressed
  // again below.
  EXPECT_EQ(g.run.fake().count("callFunction:acceptjob"), 0);

  ASSERT_TRUE(g.press("decline", 1));
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("DECLINE"));
  g.settle();
  EXPECT_EQ(g.waitText(), "Declining Job");
  // A decline goes through acceptjob as well; the status is what tells it from an accept.
  EXPECT_EQ(g.run.fake().last("callFunction:acceptjob")->params["status"], "Declined");
  EXPECT_EQ(g.run.fake().last("callFunction:acceptjob")->params["jobId"], eventPointer("b"));
  ASSERT_TRUE(g.run.fake().answerFunction("acceptjob", "Declined"));
  g.settle();
  EXPECT_EQ(g.countdowns(), std::vector<std::string>{"1 Day 0 Hrs 0 Mins"});
  EXPECT_EQ(g.waitText(), "");
}

// Both presses succeed, so the buttons are there to be hit. They just lead to nothing: no question
// before declining, no alert and no call.
TEST(ShowJobs, ACancelledJobIgnoresBothButtons) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + kDay, {{"status", "Cancelled"}})}));
  ASSERT_TRUE(g.press("accept"));
  ASSERT_TRUE(g.press("decline"));
  EXPECT_EQ(g.alert(), nullptr);
  EXPECT_EQ(g.run.fake().count("callFunction:acceptjob"), 0);
}

// 150 seconds to go read as 2 Mins. A minute later 90 are left, which read as 1 Mins, and two
// minutes after that the start is 30 seconds past, so the card turns to IN PROGRESS without a
// fetch.
TEST(ShowJobs, TheMinuteClockCountsTheCardsDown) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + 2 * 60 + 30)}));
  EXPECT_EQ(g.countdowns(), std::vector<std::string>{"0 Day 0 Hrs 2 Mins"});
  g.run.step(60'000);
  EXPECT_EQ(g.countdowns(), std::vector<std::string>{"0 Day 0 Hrs 1 Mins"});
  g.run.step(120'000);
  EXPECT_EQ(g.countdowns(), std::vector<std::string>{"IN PROGRESS"});
}

TEST(ShowJobs, ACardOpensTheJobForViewingAndADragScrollsInstead) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + kDay, {{"clientNotes", "Gate code 42"}}), job("b", kNow + 2 * kDay)}));
  const auto cards = g.run.h.driver().findAll([](const engine::DisplayObject& o) { return o.id() == "jobCard"; });
  ASSERT_EQ(cards.size(), 2u);
  // The drag starts on the same card that is tapped later, so only the movement can account for
  // the different result.
  ASSERT_TRUE(g.run.h.driver().drag(*cards[1], 0, -40));
  g.settle();
  EXPECT_EQ(g.run.scene(), "showjobs");

  ASSERT_TRUE(g.press("jobCard", 1));
  EXPECT_EQ(g.run.scene(), "jobdetails");
  EXPECT_TRUE(g.run.session().showjobinfo);
  // updateEvent counts from one: the card at index 1 is job 2.
  EXPECT_EQ(g.run.session().updateEvent, 2);
  EXPECT_EQ(g.shownWithId("name"), 0);
  EXPECT_EQ(g.shownWithId("cancelJob"), 0);
  // Only "a" has notes, so this text also shows that "b" is the job that was opened.
  ASSERT_TRUE(g.run.h.find("No client notes."));

  ASSERT_TRUE(g.press("back"));
  EXPECT_EQ(g.run.scene(), "showjobs");
  EXPECT_EQ(g.run.fake().count("callFunction:getJobs"), 1);  // drawn from memory
  EXPECT_EQ(g.cards(), 2);
}

TEST(ShowJobs, WithTheSideMenuOpenACardTapOnlyClosesIt) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + kDay)}));
  ASSERT_TRUE(g.press("menu"));
  // The open drawer moves the list 280 units to the right, and 0 means closed.
  ASSERT_EQ(g.run.session().list_offset, 280);
  const auto card = g.run.h.findId("jobCard");
  ASSERT_TRUE(card);
  // The card's left end shows right of the drawer.
  ASSERT_LT(card->contentBounds().xMin, 300);
  // x = 300 is past the drawer's 280 units and, by the check above, beyond the card's left edge,
  // so the tap lands on the card and not on the menu.
  g.run.h.driver().tapAt({300, card->contentBounds().center().y});
  g.settle();
  EXPECT_EQ(g.run.scene(), "showjobs");
  EXPECT_EQ(g.run.session().list_offset, 0);
}

TEST(ShowJobs, TheDrawersRowsDrawTheListsFromMemory) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + kDay), job("b", kNow + 2 * kDay)}, {"b"}));
  // Only the first element names std::tuple: the list's type is deduced from it, and the second
  // pair of braces is converted to that type. JOBS ACCEPTED comes first because the guard starts
  // on the jobs on offer, so each row leads to the other screen.
  for (const auto& [row, screen, countdown] :
       {std::tuple{"JOBS ACCEPTED", "accepted", "2 Day 0 Hrs 0 Mins"}, {"JOBS AVAILABLE", "showjobs", "1 Day 0 Hrs 0 Mins"}}) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(g.press("menu"));
    ASSERT_EQ(g.run.session().list_offset, 280);
    const auto label = g.run.h.find(row);
    ASSERT_TRUE(label);
    g.run.h.driver().tapAt({10, label->contentBounds().center().y});
    g.settle();
    EXPECT_EQ(g.run.scene(), screen);
    EXPECT_EQ(g.run.session().list_offset, 0);  // the screen slid over the drawer
    EXPECT_EQ(g.countdowns(), std::vector<std::string>{countdown});
    EXPECT_EQ(g.waitText(), "");
  }
  // The one call is the load at sign-in; neither row adds another.
  EXPECT_EQ(g.run.fake().count("callFunction:getJobs"), 1);
  EXPECT_EQ(g.run.fake().count("callFunction:resetbadge"), 2);  // each show of the jobs on offer
}

TEST(ShowJobs, AResumeBringsTheGuardBackToAFreshList) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + kDay)}));
  // Moved away first, so that ending on showjobs can only come from the resume.
  g.run.app->gotoScene("accepted");
  g.settle();
  g.run.h.device().deliver(port::LifecycleEvent::Resume);
  g.run.step();
  // The resume goes through the startup requests again. They are answered in order, with a step
  // after each so that the next one is out before its answer is given.
  ASSERT_TRUE(g.run.fake().answerQuery("orvikconfig", json::array({{{"guard", true}, {"exec", true}, {"armed", true}}})));
  g.run.step();
  ASSERT_TRUE(g.run.fake().answer("fetchConfig", {{"params", json::object()}}));
  g.run.step();
  ASSERT_TRUE(g.run.fake().answer("fetchCurrentUser", app_testing::kGuardApproved));
  g.run.step(1000);
  g.settle();
  EXPECT_EQ(g.run.scene(), "showjobs");
  EXPECT_EQ(g.waitText(), "Loading Jobs");
  // The answer differs from the old list by job "c", so two cards mean the fresh list was drawn
  // and not the one in memory.
  g.answerJobs(jobList({job("a", kNow + kDay), job("c", kNow + 3 * kDay)}));
  EXPECT_EQ(g.cards(), 2);
  EXPECT_EQ(g.waitText(), "");
}

}  // namespace

// The guard's attendance on an accepted job's details: which step the
// moment offers (near midnight too), the check-in by position or by the
// arrival code, the refusals in the service's words, the RETRY of a lost
// call, and the "Still coming?" question.

#include <gtest/gtest.h>

#include "platform/engine/widgets/scroll_view.hpp"
#include "platform/sim/driver.hpp"
#include "qxlibs/qx.hpp"
#include "tests/screens/guard/guard_run.hpp"

namespace {

using guard_testing::eventPointer;
using guard_testing::GuardRun;
using guard_testing::job;
using guard_testing::jobList;
using guard_testing::kHour;
using guard_testing::kNow;
using nlohmann::json;

// In seconds, like the job times it is added to. The simulated clock advances in milliseconds,
// hence the factor 1000 where a test moves it.
constexpr std::int64_t kMinute = 60;

// A date as the service sends it. The text is in UTC, so the times expected on screen are eight
// hours earlier for a job in Los Angeles in January.
json date(const char* iso) { return {{"__type", "Date"}, {"iso", iso}}; }

// A record in the given state. `extra` is merged last, so it adds fields and also replaces a
// default of the same name.
json record(const char* state, json extra = json::object()) {
  json r = {{"objectId", "att1"}, {"state", state}, {"acceptedAt", date("2027-01-04T18:00:00.000Z")}};
  r.update(extra);
  return r;
}

// On the details of accepted job "a" starting at `start`, its record read.
void openWithRecord(GuardRun& g, std::int64_t start, const json& attendance, json extra = json::object()) {
  // Takes the way a guard would: the job list, the accepted jobs, the card. An ASSERT that fails
  // in here ends only this helper, not the test that called it.
  g.onJobs(jobList({job("a", start, extra)}, {"a"}));
  g.run.app->gotoScene("accepted");
  g.settle();
  ASSERT_TRUE(g.press("jobCard"));
  ASSERT_EQ(g.run.scene(), "jobdetails");
  // Opening the details must itself ask for the record of this job.
  EXPECT_EQ(g.run.fake().last("callFunction:getattendance")->params, json({{"jobId", eventPointer("a")}}));
  // `getattendance` wraps its record in a `record` field, while the calls that change the
  // attendance answer with the record itself.
  ASSERT_TRUE(g.run.fake().answerFunction("getattendance", {{"record", attendance}}));
  g.settle();
  // The attendance stands under the details: scrolled to.
  auto* details = dynamic_cast<engine::ScrollView*>(g.run.h.findId("details").get());
  ASSERT_NE(details, nullptr);
  details->scrollToPosition(-10000, 0);
  g.settle();
}

// The label of the step button, or an empty text when the button is missing or hidden. An empty
// `step` in the tables below therefore means that no step is offered.
std::string stepShown(GuardRun& g) {
  const auto step = g.run.h.driver().findId("attendanceStep");
  return step && step->isShown() ? step->describe() : "";
}

// The same for any other text on the details: empty when it is missing or hidden, so a comparison
// with the expected words also proves that they are visible.
std::string textOf(GuardRun& g, const std::string& id) {
  const auto found = g.run.h.driver().findId(id);
  return found && found->isShown() ? found->describe() : "";
}

// The cases stand a minute to either side of each limit: an hour and half an hour before the
// start, and half an hour after the end. A job here lasts four hours, so a start of `-4 * kHour`
// puts its end at this moment, and 31 minutes more put it past the time for checking out.
TEST(GuardAttendance, TheStepFollowsTheClockAroundTheStartAndTheEnd) {
  struct Case {
    const char* name;
    std::int64_t start;  // from now
    // The state matters as much as the clock: 31 minutes before the start, `Accepted` still gets
    // ON MY WAY, but `OnTheWay` has nothing to do until the check-in opens.
    const char* state;
    const char* step;
  };
  const Case cases[] = {
      {"61 minutes before", 61 * kMinute, "Accepted", ""},
      {"59 minutes before", 59 * kMinute, "Accepted", "ON MY WAY"},
      {"31 minutes before", 31 * kMinute, "Accepted", "ON MY WAY"},
      {"31 minutes before, on the way", 31 * kMinute, "OnTheWay", ""},
      {"29 minutes before", 29 * kMinute, "Accepted", "CHECK IN"},
      {"29 minutes before, on the way", 29 * kMinute, "OnTheWay", "CHECK IN"},
      {"checked in, an hour before the end", -3 * kHour, "CheckedIn", ""},
      {"checked in, at the end", -4 * kHour, "CheckedIn", "CHECK OUT"},
      {"checked in, 31 minutes after the end", -4 * kHour - 31 * kMinute, "CheckedIn", ""},
      {"never came, after the end", -4 * kHour - kMinute, "Accepted", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardRun g;
    openWithRecord(g, kNow + c.start, record(c.state));
    EXPECT_EQ(stepShown(g), c.step);
  }
}

// The start falls on the next calendar day, so a rule that compared only the time of day would see
// 12:14 AM as long past at 11:45 PM.
TEST(GuardAttendance, NearMidnightTheWindowsRunIntoTheNextDay) {
  // The device at 11:45 PM in Los Angeles; the jobs start after midnight.
  constexpr std::int64_t kLate = kNow + 11 * kHour + 45 * kMinute;
  struct Case {
    const char* name;
    // A full time here, not an offset from now as in the table of the test before.
    std::int64_t start;
    const char* step;
  };
  const Case cases[] = {
      {"12:46 AM, 61 minutes ahead", kLate + 61 * kMinute, ""},
      {"12:44 AM, 59 minutes ahead", kLate + 59 * kMinute, "ON MY WAY"},
      {"12:14 AM, 29 minutes ahead", kLate + 29 * kMinute, "CHECK IN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimConfig late;
    // The same moment as `kLate`: noon plus 11 hours 45 minutes is 23:45. The two have to be
    // changed together.
    late.startLocal = {2027, 1, 5, 23, 45, 0};
    GuardRun g(late);
    // Opened by hand, because `openWithRecord` builds its job list without passing a time, and
    // this one needs `kLate`.
    g.onJobs(jobList({job("a", c.start)}, {"a"}, kLate));
    g.run.app->gotoScene("accepted");
    g.settle();
    ASSERT_TRUE(g.press("jobCard"));
    ASSERT_TRUE(g.run.fake().answerFunction("getattendance", {{"record", record("Accepted")}}));
    g.settle();
    EXPECT_EQ(stepShown(g), c.step);
  }
}

TEST(GuardAttendance, TheButtonOpensAsTheClockReachesItsWindow) {
  GuardRun g;
  openWithRecord(g, kNow + 61 * kMinute, record("Accepted"));
  EXPECT_EQ(stepShown(g), "");
  // Two minutes take the start from 61 to 59 minutes away. No new record is answered in between,
  // so the button appears through the clock alone.
  g.run.h.advance(2 * kMinute * 1000);
  g.settle();
  EXPECT_EQ(stepShown(g), "ON MY WAY");
}

TEST(GuardAttendance, OnMyWayTellsTheServiceAndShowsTheTime) {
  GuardRun g;
  // At the place (Los Angeles) the device's noon.
  openWithRecord(g, kNow + 45 * kMinute, record("Accepted"), {{"timeZoneName", "America/Los_Angeles"}});
  ASSERT_TRUE(g.press("attendanceStep"));
  EXPECT_EQ(g.run.fake().last("callFunction:onmyway")->params, json({{"jobId", eventPointer("a")}}));
  // An error without a code stands for a lost call and brings the RETRY alert. The refusals in
  // later tests carry the code 119 and are shown in the service's own words.
  ASSERT_TRUE(g.run.fake().fail("callFunction:onmyway", "Network error"));
  g.settle();
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.title, "Connection Error");
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("RETRY"));
  g.settle();
  EXPECT_EQ(g.run.fake().count("callFunction:onmyway"), 2);
  ASSERT_TRUE(
      g.run.fake().answerFunction("onmyway", record("OnTheWay", {{"onTheWayAt", date("2027-01-05T20:01:00.000Z")}})));
  g.settle();
  // 20:01 UTC is 12:01 PM at the place. The step disappears as well, since checking in opens only
  // half an hour before the start.
  EXPECT_EQ(textOf(g, "attendanceStatus"), "On your way since 12:01 PM");
  EXPECT_EQ(stepShown(g), "");
  EXPECT_EQ(g.waitText(), "");
}

// Each row gives the device one reading. Only the precise fix may reach the service; the others
// open the code entry with the reason for it.
TEST(GuardAttendance, CheckInSendsAPreciseFixAndNothingWhenThePositionFails) {
  struct Case {
    const char* name;
    port::PositionReading reading;
    // Whether `checkin` is called. When it is not, `why` holds the words expected above the code
    // entry.
    bool sent;
    const char* why;
  };
  // The third number is the accuracy, which goes to the service along with the position. 12 is
  // precise enough, the 250 of the rough fix is not.
  const port::PositionFix venue{34.1808, -118.3090, 12};
  const Case cases[] = {
      {"a precise fix", {port::PositionFailure::None, venue}, true, ""},
      {"a rough fix",
       {port::PositionFailure::None, {34.18, -118.30, 250}},
       false,
       "Your position is not precise enough. Type the arrival code the client's app shows."},
      {"refused",
       {port::PositionFailure::Denied, {}},
       false,
       "The app may not use your position. Type the arrival code the client's app shows."},
      {"no fix in time",
       {port::PositionFailure::TimedOut, {}},
       false,
       "Your position could not be found in time. Type the arrival code the client's app shows."},
      {"no positioning",
       {port::PositionFailure::Unavailable, {}},
       false,
       "Your position is not available. Type the arrival code the client's app shows."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardRun g;
    openWithRecord(g, kNow + 20 * kMinute, record("OnTheWay"));
    EXPECT_EQ(g.run.h.device().position().readings(), 0);  // never read before CHECK IN
    // Queued before the press, because CHECK IN is what reads the position.
    g.run.h.device().position().queue(c.reading);
    ASSERT_TRUE(g.press("attendanceStep"));
    // Twenty seconds are enough for the timeout case to end as well, so all rows can share the
    // same wait.
    g.run.h.advance(20'000);
    g.settle();
    // One press takes one reading; a failed one is not repeated in the background.
    EXPECT_EQ(g.run.h.device().position().readings(), 1);
    EXPECT_EQ(g.run.fake().count("callFunction:checkin"), c.sent ? 1 : 0);
    if (c.sent) {
      EXPECT_EQ(
          g.run.fake().last("callFunction:checkin")->params,
          json({{"jobId", eventPointer("a")},
                {"position", {{"__type", "GeoPoint"}, {"latitude", venue.latitude}, {"longitude", venue.longitude}}},
                {"accuracy", 12.0}}));
      // The request is still unanswered here, and the code entry must not open ahead of a refusal.
      EXPECT_EQ(g.shownWithId("arrivalCodeBox"), 0);
    } else {
      // No call was made, so the wait message has to be gone and the guard free to type the code.
      EXPECT_EQ(g.waitText(), "");
      EXPECT_EQ(g.shownWithId("arrivalCodeBox"), 1);
      EXPECT_EQ(textOf(g, "arrivalCodeWhy"), c.why);
    }
  }
}

TEST(GuardAttendance, OutsideThePlaceTheCodeChecksIn) {
  GuardRun g;
  // The guard never pressed ON MY WAY: within the last half hour, `Accepted` may check in
  // directly.
  openWithRecord(g, kNow + 10 * kMinute, record("Accepted"), {{"timeZoneName", "America/Los_Angeles"}});
  EXPECT_EQ(g.shownWithId("cancelJob"), 1);
  // Precise but far from the event, so the app sends it and the refusal comes from the service,
  // not from the app's own check of the accuracy.
  g.run.h.device().position().setFix({34.30, -118.50, 20});
  ASSERT_TRUE(g.press("attendanceStep"));
  ASSERT_TRUE(
      g.run.fake().fail("callFunction:checkin", "You are not at the event's place; type the arrival code.", 119));
  g.settle();
  // A refused position is explained beside the code entry, without an alert, since typing the code
  // is the next thing to do.
  EXPECT_EQ(textOf(g, "arrivalCodeWhy"), "You are not at the event's place; type the arrival code.");
  EXPECT_FALSE(g.alert());

  sim::SimTextField* field = g.run.h.driver().textField("Arrival code");
  ASSERT_NE(field, nullptr);
  // A short code is not sent.
  ASSERT_TRUE(g.run.h.driver().type(*field, "1234"));
  // Four digits are stopped in the app. The count below stays at 1, which is the earlier attempt
  // by position.
  ASSERT_TRUE(g.press("arrivalCodeSubmit"));
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.message, "The arrival code has six digits.");
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("OK"));
  EXPECT_EQ(g.run.fake().count("callFunction:checkin"), 1);

  // A wrong one is refused in the service's words; the right one checks in.
  ASSERT_TRUE(g.run.h.driver().replaceText(*field, "123 999"));
  // The space in "123 999" is dropped before sending, so the six digits count as a full code. The
  // request carries the code and no position.
  ASSERT_TRUE(g.press("arrivalCodeSubmit"));
  EXPECT_EQ(g.run.fake().last("callFunction:checkin")->params,
            json({{"jobId", eventPointer("a")}, {"arrivalCode", "123999"}}));
  ASSERT_TRUE(g.run.fake().fail("callFunction:checkin", "The arrival code is not right.", 119));
  g.settle();
  // A refused code does bring an alert, unlike the refused position above.
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.title, "Check In");
  EXPECT_EQ(g.alert()->spec.message, "The arrival code is not right.");
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("OK"));
  // After the refusal is dismissed the details read the record again, and that request has to be
  // answered before the test goes on.
  ASSERT_TRUE(g.run.fake().answerFunction("getattendance", {{"record", record("Accepted")}}));
  g.settle();

  ASSERT_TRUE(g.run.h.driver().replaceText(*field, "123456"));
  // Submitting from the text field does the same as the button used above.
  ASSERT_TRUE(g.run.h.driver().submit(*field));
  g.settle();
  ASSERT_TRUE(g.run.fake().answerFunction(
      "checkin", record("CheckedIn", {{"checkedInAt", date("2027-01-05T20:05:00.000Z")}, {"checkInMethod", "code"}})));
  g.settle();
  // 20:05 UTC shown at the place. Checked in, the guard has no step left until the job ends, more
  // than four hours from now.
  EXPECT_EQ(textOf(g, "attendanceStatus"), "Checked in at 12:05 PM");
  EXPECT_EQ(g.shownWithId("arrivalCodeBox"), 0);
  EXPECT_EQ(g.shownWithId("cancelJob"), 0);  // no withdrawal once there
  EXPECT_EQ(stepShown(g), "");
}

// On a phone's 320 x 568 the panel lies under the fold: the details come
// to it by themselves once it offers a step, and the code entry that a
// refused position opens is in view too. Before any step the details stay
// at their top.
TEST(GuardAttendance, OnAPhoneTheStepAndTheCodeEntryComeIntoView) {
  // True only when the whole height of the object lies between the top and bottom of the screen; a
  // missing or hidden object counts as out of view. The sides are not looked at.
  const auto inView = [](GuardRun& g, const std::string& id) {
    const auto found = g.run.h.driver().findId(id);
    if (!found || !found->isShown()) return false;
    const port::Rect bounds = found->contentBounds();
    const qx::QX& kit = g.run.app->qx();
    return bounds.yMin >= kit.ScreenTop && bounds.yMax <= kit.ScreenBottom;
  };
  // Differs from `openWithRecord` in not scrolling the details: whether they scroll by themselves
  // is what this test is about.
  const auto open = [](GuardRun& g, std::int64_t start) {
    g.onJobs(jobList({job("a", start)}, {"a"}));
    g.run.app->gotoScene("accepted");
    g.settle();
    ASSERT_TRUE(g.press("jobCard"));
    ASSERT_TRUE(g.run.fake().answerFunction("getattendance", {{"record", record("Accepted")}}));
    g.settle();
  };
  {
    SCOPED_TRACE("two hours ahead");
    GuardRun g;
    open(g, kNow + 2 * kHour);
    // Two hours ahead there is no step to offer, so the name at the top must still be visible.
    EXPECT_TRUE(inView(g, "name"));
  }
  {
    SCOPED_TRACE("check-in time");
    GuardRun g;
    open(g, kNow + 10 * kMinute);
    EXPECT_TRUE(inView(g, "attendanceStep"));
    // Again a precise fix far from the event, so that the refusal opens the code entry.
    g.run.h.device().position().setFix({34.30, -118.50, 20});
    ASSERT_TRUE(g.press("attendanceStep"));
    ASSERT_TRUE(
        g.run.fake().fail("callFunction:checkin", "You are not at the event's place; type the arrival code.", 119));
    g.settle();
    EXPECT_TRUE(inView(g, "arrivalCodeWhy"));
    EXPECT_TRUE(inView(g, "arrivalCodeSubmit"));
    // Within the details' box, in the withdrawal's rows (hidden meanwhile)
    // and on the step's row.
    const auto box = g.run.h.driver().findId("detailsBox");
    ASSERT_NE(box, nullptr);
    const port::Rect frame = box->contentBounds();
    for (const char* id : {"arrivalCodeWhy", "arrivalCodeSubmit"}) {
      const port::Rect part = g.run.h.driver().findId(id)->contentBounds();
      // All four sides are compared here, which `inView` does not do: the entry must not stick out
      // of the box on the left or right either.
      EXPECT_TRUE(part.yMin >= frame.yMin && part.yMax <= frame.yMax && part.xMin >= frame.xMin &&
                  part.xMax <= frame.xMax)
          << id;
    }
    // The code entry uses the room of these two, so both must be hidden while it is open, or they
    // would overlap.
    EXPECT_EQ(g.shownWithId("cancelJob"), 0);
    EXPECT_EQ(g.shownWithId("attendanceStep"), 0);
  }
}

TEST(GuardAttendance, CheckOutAtTheEnd) {
  GuardRun g;
  // Four hours after the start is the end of the job, when CHECK OUT opens. The check-in at 15:55
  // UTC reads 7:55 AM at the place, five minutes before the start.
  openWithRecord(g, kNow - 4 * kHour, record("CheckedIn", {{"checkedInAt", date("2027-01-05T15:55:00.000Z")}}),
                 {{"timeZoneName", "America/Los_Angeles"}});
  EXPECT_EQ(textOf(g, "attendanceStatus"), "Checked in at 7:55 AM");
  ASSERT_TRUE(g.press("attendanceStep"));
  EXPECT_EQ(g.waitText(), "Checking Out");
  // A refusal by the service: its words go into the alert, and OK is pressed to close it.
  ASSERT_TRUE(g.run.fake().fail("callFunction:checkout", "This job has ended.", 119));
  g.settle();
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.message, "This job has ended.");
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("OK"));
  g.settle();
  // As with a refused code, the record is read again. It still says `CheckedIn`, so the step comes
  // back and can be pressed a second time.
  ASSERT_TRUE(g.run.fake().answerFunction("getattendance", {{"record", record("CheckedIn")}}));
  g.settle();
  ASSERT_TRUE(g.press("attendanceStep"));
  ASSERT_TRUE(g.run.fake().answerFunction("checkout",
                                          record("CheckedOut", {{"checkedOutAt", date("2027-01-05T20:00:30.000Z")}})));
  g.settle();
  // 20:00:30 UTC is shown as 12:00 PM, without the seconds.
  EXPECT_EQ(textOf(g, "attendanceStatus"), "Checked out at 12:00 PM");
  EXPECT_EQ(stepShown(g), "");
}

TEST(GuardAttendance, StillComingIsAskedOnceAndAnswered) {
  for (const bool coming : {true, false}) {
    SCOPED_TRACE(coming ? "yes" : "no");
    GuardRun g;
    // The record says when the question was asked but has no `confirmed` field yet, and that is
    // what makes the details ask it.
    openWithRecord(g, kNow + 20 * kHour, record("Accepted", {{"confirmAskedAt", date("2027-01-05T19:00:00.000Z")}}));
    ASSERT_TRUE(g.alert());
    EXPECT_EQ(g.alert()->spec.title, "Still coming?");
    EXPECT_EQ(g.alert()->spec.buttons, (std::vector<std::string>{"YES", "NO"}));
    ASSERT_TRUE(g.run.h.driver().pressAlertButton(coming ? "YES" : "NO"));
    g.settle();
    // Both buttons make the same call; only the `coming` flag differs.
    EXPECT_EQ(g.run.fake().last("callFunction:stillcoming")->params,
              json({{"jobId", eventPointer("a")}, {"coming", coming}}));
    // YES keeps the job with `confirmed` set, NO gives the place back as `Released`. The status
    // line has to follow the record that comes back.
    ASSERT_TRUE(g.run.fake().answerFunction("stillcoming", coming
                                                               ? record("Accepted", {{"confirmed", true}})
                                                               : record("Released", {{"releaseReason", "notComing"}})));
    g.settle();
    EXPECT_EQ(textOf(g, "attendanceStatus"),
              coming ? "You confirmed you are coming." : "Your place at this job was released.");
    // The answered question must not come up again when the details are drawn from the new record.
    EXPECT_FALSE(g.alert());
  }
}

// The same question reached from a push message, without opening the details of the job first.
TEST(GuardAttendance, StillComingFromTheNotification) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + 20 * kHour)}, {"a"}));
  // The message names the job only by its id; the call below must turn it into the full pointer.
  g.run.h.device().deliverPush({{"custom", "stillcoming"}, {"eventId", "a"}});
  g.settle();
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.title, "Still coming?");
  EXPECT_EQ(g.alert()->spec.message, "Your job starts within 24 hours. Please confirm that you are still coming.");
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("YES"));
  g.settle();
  EXPECT_EQ(g.run.fake().last("callFunction:stillcoming")->params,
            json({{"jobId", eventPointer("a")}, {"coming", true}}));
  // The answer must survive a lost call: RETRY sends it again without asking the guard a second
  // time.
  ASSERT_TRUE(g.run.fake().fail("callFunction:stillcoming", "Network error"));
  g.settle();
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("RETRY"));
  g.settle();
  EXPECT_EQ(g.run.fake().count("callFunction:stillcoming"), 2);
  ASSERT_TRUE(g.run.fake().answerFunction("stillcoming", record("Accepted", {{"confirmed", true}})));
  g.settle();
  // Once the service has taken the answer, the job list is loaded again. That request is left
  // open, so its wait message is still showing.
  EXPECT_EQ(g.waitText(), "Updating Jobs");
}

}  // namespace

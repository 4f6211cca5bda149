// A guard's accepted job on the desktop device, 20 minutes before its start
// on a pinned clock: the details scrolled to CHECK IN, then, the position
// too rough to check in with, the arrival code's entry. Every text is
// legible on what is drawn behind it, and the pictures are kept beside the
// other desktop screenshots.

#include <memory>
#include <string>

#include <QImage>
#include <QTest>

#include "app_on_desktop.hpp"
#include "core/app.hpp"
#include "core/job_list.hpp"
#include "desktop_fixture.hpp"
#include "legibility.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "tests/support/scripted_backend.hpp"

namespace desktop::testing {
namespace {

using nlohmann::json;

// Signs a guard in against a scripted backend, hands the session a job list as the server would
// answer it, and opens the job's details from there. Calls into the app are posted to the device's
// loop, and settle() runs that loop between steps, so a lookup in the stage comes after the work
// it depends on. The order matters: the details must be open before they are scrolled, and the
// check-in step must have been clicked before the arrival code's box is looked for.
const std::filesystem::path kArt = ART_RESOURCE_DIR;
const std::filesystem::path kShots = DESKTOP_TESTS_OUTPUT_DIR;
constexpr std::int64_t kNow = 1798761600;  // 2027-01-01 00:00 UTC, 4:00 PM the day before in Los Angeles

json acceptedJob() {
  // With the clock at 00:00 UTC the job starts at 00:20, which is 4:20 PM in Los Angeles: timeZone
  // is in seconds, and -28800 is eight hours behind UTC.
  return {{"objectId", "j1"},         {"eventSeconds", kNow + 20 * 60}, {"eventLength", 4},
          {"numGuards", 2},           {"guardType", 1},                 {"jobType", 2},
          {"attire", 3},              {"baseCost", 35},                 {"status", "Pending"},
          {"timeZone", -28800},       {"timeZoneName", "America/Los_Angeles"},
          {"streetDetail", "200"},    {"street", "N Spring St"},        {"city", "Los Angeles"},
          {"region", "CA"},           {"postalCode", "90012"},          {"CPR", "No"},
          {"language", {"English"}},  {"clientNotes", "Side door"}};
}

class GuardAttendanceOnTheDesktop : public ::testing::Test, protected AppOnDesktop {
 protected:
  void TearDown() override { takeDown(); }

  // The condition never holds, so the loop runs until the limit is reached instead of stopping at
  // the first quiet moment.
  void settle() { processUntil([] { return false; }, 1500); }
  // Searches depth first, a parent before its children, and gives the first match. A match counts
  // only while it is shown; a hidden one is passed over and the search goes on below it. The
  // pointer is not owning, so it is good only as long as the scene keeps the object.
  engine::DisplayObject* find(engine::DisplayObject& object, const std::string& id) {
    if (object.id() == id && object.isShown()) return &object;
    if (auto* group = dynamic_cast<engine::Group*>(&object)) {
      for (const engine::DisplayPtr& child : group->children()) {
        if (engine::DisplayObject* hit = find(*child, id)) return hit;
      }
    }
    return nullptr;
  }
  void expectLegible(const std::string& name) {
    const QImage image = device_->window().snapshot();
    // The picture is saved before the texts are judged, and neither check stops the test, so a
    // failing run still leaves its picture to look at.
    EXPECT_TRUE(image.save(QString::fromStdString((kShots / ("guard_" + name + ".png")).string())));
    const std::vector<IllegibleText> found = illegibleTexts(device_->window(), runtime_->stage());
    EXPECT_TRUE(found.empty()) << name << ":\n" << describe(found);
  }
};

TEST_F(GuardAttendanceOnTheDesktop, CheckInAndTheArrivalCodeAreLegible) {
  if (!std::filesystem::exists(kArt / "gfx")) GTEST_SKIP() << "the art tool's output is missing in " << kArt;
  Settings settings;
  settings.resources = kArt;
  settings.isSimulator = true;
  settings.timeZone = "America/Los_Angeles";
  // Must stay the same instant that acceptedJob() counts from, or the job is no longer 20 minutes
  // away.
  settings.clockStart = kNow;
  settings.position = port::PositionFix{34.0537, -118.2428, 400};  // too rough to check in with
  const json guard = {{"objectId", "g7"}, {"UserType", "Guard"}, {"firstName", "Bo"},     {"lastName", "Kim"},
                      {"Approved", true}, {"answeredQuestions", true}, {"uploadedPics", true},
                      {"sessionToken", "r:bo"}};
  core::AppOptions options;
  options.backendFactory = [&](port::Device& on, backend::BackendConfig) {
    // The answers are set before the backend is handed over, so they are in place for the first
    // request the app makes.
    auto fake = std::make_unique<testing_support::ScriptedBackend>(on.loop());
    fake->autoAnswer("queryObjects:questions", {{"results", json::array()}});
    fake->autoAnswer("queryObjects:catchment", {{"results", json::array()}});
    fake->autoAnswer("queryObjects:promotions", {{"results", json::array()}});
    fake->autoAnswer("queryObjects:orvikconfig",
                     {{"results", json::array({{{"guard", true}, {"exec", true}, {"armed", true}}})}});
    fake->autoAnswer("fetchConfig", {{"params", json::object()}});
    fake->autoAnswer("signIn", guard);
    fake->autoAnswer("fetchCurrentUser", guard);
    // The guard set out at 23:50 UTC, ten minutes before the pinned clock and thirty before the
    // start.
    fake->autoAnswer("callFunction:getattendance",
                     {{"result", {{"record", {{"objectId", "a1"}, {"state", "OnTheWay"},
                                              {"onTheWayAt", {{"__type", "Date"}, {"iso", "2026-12-31T23:50:00.000Z"}}}}}}}});
    return fake;
  };
  assemble("desktop-guard-attendance", settings, std::move(options));
  ASSERT_TRUE(startAndSignIn("bo@example.test", "showjobs"));  // its list left unanswered
  settle();

  device_->loop().post([this] {
    core::Session& s = app_->session();
    s.showjobinfo = false;
    // The accepted list as "getJobs" answers it.
    core::storeJobList(s, json::array({acceptedJob(), {{"servertime", kNow}}, json::array({"j1"}), json::array({"j1"})}),
                       device_->calendar());
    // Reads the list just stored in the session, so it has to come after storeJobList. The single
    // job is number 1: the count starts at one.
    core::openJob(s, 1, device_->calendar());
    app_->qx().FadeOut(400, "jobdetails");
  });
  ASSERT_TRUE(processUntil([&] { return app_->scenes().currentName() == "jobdetails"; }, 5000));
  settle();
  auto* details = dynamic_cast<engine::ScrollView*>(find(runtime_->stage(), "details"));
  // The cast gives null both when nothing is found and when the object is no scroll view, so this
  // one check covers both.
  ASSERT_NE(details, nullptr);
  device_->loop().post([details] { details->scrollToPosition(-10000, 0); });
  settle();
  ASSERT_NE(find(runtime_->stage(), "attendanceStep"), nullptr);
  expectLegible("jobdetails_checkin");

  engine::DisplayObject* step = find(runtime_->stage(), "attendanceStep");
  // Taken after the scrolling, since the step's place on the stage moves with it. The centre is in
  // content units, while the click below needs widget pixels, hence contentToWidget.
  const port::Point centre = step->contentBounds().center();
  QTest::mouseClick(&device_->window(), Qt::LeftButton, Qt::NoModifier,
                    device_->window().contentToWidget().map(QPointF(centre.x, centre.y)).toPoint());
  settle();
  ASSERT_NE(find(runtime_->stage(), "arrivalCodeBox"), nullptr);
  // Uses the pointer found before the click, so the click must leave the same details view in
  // place.
  device_->loop().post([details] { details->scrollToPosition(-10000, 0); });
  settle();
  expectLegible("jobdetails_arrival_code");
}

}  // namespace
}  // namespace desktop::testing

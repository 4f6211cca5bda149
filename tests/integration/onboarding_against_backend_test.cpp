// A new guard's whole onboarding, end to end: the app on a simulated device
// running in real time, over libcurl, against the local backend and its
// push relay. The guard registers, gives its home address, answers the
// questions the backend supplies, photographs its profile picture and guard
// card (the simulated camera stands in), and lands on approval; the
// administration approves it, the device receives "Approved!" and OK opens
// the jobs.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/record_fields.hpp"
#include "platform/sim/sim_text_controls.hpp"
#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"

namespace {

using nlohmann::json;

constexpr port::GeoPosition kHome{integration::kHomeLatitude, integration::kHomeLongitude};

class OnboardingAgainstBackend : public integration::LiveAppTest {
 protected:
  void SetUp() override {
    LiveAppTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    launch({}, {.pushRelay = true});
  }

  bool shown(const std::string& id) { return h->driver().findId(id) != nullptr; }
  ::testing::AssertionResult tap(const std::string& id) {
    if (!run->waitFor([&] { return shown(id); })) {
      return ::testing::AssertionFailure() << "no \"" << id << "\"\n" << h->dump();
    }
    if (!h->tapId(id)) return ::testing::AssertionFailure() << "\"" << id << "\" took no tap\n" << h->dump();
    return ::testing::AssertionSuccess();
  }
  void fill(const std::string& placeholder, const std::string& value) {
    ASSERT_TRUE(h->fillIn(placeholder, value)) << placeholder << "\n" << h->dump();
  }
};

TEST_F(OnboardingAgainstBackend, ANewGuardIsOnboardedApprovedAndLandsOnItsJobs) {
  // Registration.
  const std::string email = integration::LiveBackend::uniqueEmail("onboarding");
  ASSERT_TRUE(run->on("menu"));
  run->pause(800);  // the menu's buttons come in
  ASSERT_TRUE(tap("registerguard"));
  ASSERT_TRUE(run->on("registerguard"));
  fill("First Name", "Noa");
  fill("Last Name", "Field");
  fill("Email Address", email);
  fill("Password", "onboard-pw-1");
  fill("Mobile Number", "5557654321");
  ASSERT_TRUE(tap("submit"));
  ASSERT_TRUE(tap("consent-ok"));
  ASSERT_TRUE(run->on("thankyou"));
  const std::string id = core::textOf(app->session().myData, "objectId");
  ASSERT_FALSE(id.empty());
  live().keepTrackOf("_User", id);
  ASSERT_TRUE(run->waitFor([&] { return app->session().install_objectId.has_value(); })) << "no installation";
  live().keepTrackOf("_Installation", *app->session().install_objectId);
  EXPECT_FALSE(shown("documents")) << "nothing answered yet";

  // The home address, found by the device's address lookup.
  h->device().geocoder().setForward("200 N Spring St", kHome);
  h->device().geocoder().setReverse(
      kHome, {std::nullopt, "200", "N Spring St", "Los Angeles", "Civic Center", "CA", "Los Angeles County", "US",
              "90012"});
  ASSERT_TRUE(tap("profile"));
  ASSERT_TRUE(run->on("location"));
  auto fields = h->ui().controlsOf<sim::SimTextField>();
  ASSERT_FALSE(fields.empty());
  ASSERT_TRUE(h->driver().replaceText(*fields.back(), "200 N Spring St"));
  ASSERT_TRUE(h->driver().submit(*fields.back()));
  ASSERT_TRUE(tap("done"));

  // The questions as the backend supplies them: a guard card, a language,
  // the second choice everywhere else.
  ASSERT_TRUE(run->on("guardquestions"));
  const json questions = app->session().guard_questions;
  ASSERT_TRUE(questions.is_array() && !questions.empty());
  for (std::size_t i = 0; i < questions.size(); ++i) {
    SCOPED_TRACE(core::textOf(questions[i], "questionText"));
    const std::string store = core::textOf(questions[i], "store");
    const bool first = store == "haveGuardCard" || store == "Language";
    ASSERT_TRUE(run->waitFor([&] { return shown("dot" + std::to_string(i + 1)); }));
    ASSERT_TRUE(tap(first ? "choice1" : "choice2"));
    ASSERT_TRUE(tap("next"));
    run->pause(400);  // the slide
  }
  ASSERT_TRUE(tap("consent-ok"));
  ASSERT_TRUE(run->waitFor([&] { return run->scene() == "documents"; })) << h->dump();

  // The documents: the directions first, then each photo uploaded.
  ASSERT_TRUE(tap("photos-done"));
  ASSERT_TRUE(run->on("documents"));
  ASSERT_TRUE(run->waitFor([&] { return h->driver().overlayName().empty(); })) << "the directions stay";
  for (const auto& [row, field] : {std::pair{"profile", "userPhoto"}, std::pair{"guardcard", "GuardCard"}}) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(run->waitFor([&] { return !app->qx().isWaiting(); }));
    ASSERT_TRUE(tap(row));
    h->ui().queuePhoto(900, 1200);
    ASSERT_TRUE(run->waitFor([&] { return app->session().myData.contains(field); }))
        << (h->ui().topAlert() != nullptr ? h->ui().topAlert()->spec.title : "no alert") << " photos asked "
        << h->ui().photoRequests() << " waiting " << app->qx().isWaiting() << "\n"
        << h->dump();
  }
  ASSERT_TRUE(run->on("approval"));

  // What the backend holds now.
  const json saved = live().adminRequest("GET", "/users/" + id);
  EXPECT_EQ(saved["haveGuardCard"], "Yes");
  EXPECT_EQ(saved["answeredQuestions"], true);
  EXPECT_EQ(saved["uploadedPics"], true);
  EXPECT_EQ(saved["Approved"], false);
  EXPECT_EQ(saved["city"], "Los Angeles");
  EXPECT_DOUBLE_EQ(saved["location"].value("latitude", 0.0), kHome.latitude);
  EXPECT_TRUE(saved["userPhoto"].is_object());
  EXPECT_TRUE(saved["GuardCard"].is_object()) << saved.dump();

  // The administration approves the guard; the relay brings the push.
  run->pause(500);  // the relay holds the device's poll
  EXPECT_FALSE(live().admin("adminApproveGuard", {{"email", email}}).is_null());
  ASSERT_TRUE(run->waitFor([&] {
    const sim::AlertRecord* alert = h->ui().topAlert();
    return alert != nullptr && alert->spec.title == "Approved!";
  })) << "no guardapprove\n"
      << h->dump();
  EXPECT_EQ(h->ui().topAlert()->spec.message,
            "Congratulations, you have been approved, you can now accept any jobs available.");
  ASSERT_TRUE(h->driver().pressAlertButton("OK"));
  ASSERT_TRUE(run->on("showjobs"));
  EXPECT_EQ(app->session().myData["Approved"], true);
}

}  // namespace

// The guard's profile card: the star row for the fetched rating, what a
// failed fetch leaves, and the edit that runs the profile process again.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/screens/onboarding/onboarding_run.hpp"

namespace {

using nlohmann::json;
using onboarding_testing::kNewGuard;
using onboarding_testing::OnboardingRun;

// Drives the guard's profile screen on the simulated device and reads back what it drew. Profile
// signs a guard in with a chosen held rating and opens the screen, which asks for the current
// user; a test then answers or fails that request on the fake server, lets the app settle, and
// only then looks at the result. stars() turns the row into five picture names, with "none" for a
// missing star, so a mismatch shows its position. The held record and the fetched one are kept
// apart throughout.
std::vector<std::string> stars(OnboardingRun& on) {
  std::vector<std::string> frames;
  for (int i = 1; i <= 5; ++i) {
    const auto star = on.run.h.driver().findId("star" + std::to_string(i));
    frames.push_back(star ? star->describe() : "none");
  }
  return frames;
}

// The constructor returns with the fetch still unanswered, so a test decides how it ends. `held`
// goes into the signed-in record, not into the server's reply.
struct Profile {
  explicit Profile(double held = 0) {
    json user = kNewGuard;
    user["Approved"] = true;
    user["guardRating"] = held;
    on.signIn(user);
    on.open("guardprofile");
  }
  OnboardingRun on;
};

TEST(GuardProfile, TheStarsShowTheFetchedRating) {
  const std::string F = "star_3@2x";
  const std::string H = "star_2@2x";
  const std::string E = "star_1@2x";
  struct Row {
    double rating;
    std::vector<std::string> frames;
  };
  // A fraction lights one H star after the whole ones: 3.2 gives three F, one H and one E. A whole
  // rating such as 4 has no H at all.
  const Row rows[] = {{0, {E, E, E, E, E}}, {3.2, {F, F, F, H, E}}, {4, {F, F, F, F, E}}, {4.5, {F, F, F, F, H}},
                      {5, {F, F, F, F, F}}};
  Profile p(2);
  // Opening the screen in Profile has already sent a fetch. It is answered here so that the loop's
  // answers go to the fetches of its own arrivals.
  ASSERT_TRUE(p.on.run.fake().answer("fetchCurrentUser", {{"objectId", "g7"}, {"guardRating", 2}}));
  p.on.run.h.settle();
  EXPECT_TRUE(p.on.run.h.shows("Bo Kim"));
  EXPECT_TRUE(p.on.run.h.shows("5551234567"));
  EXPECT_TRUE(p.on.run.h.shows("EDIT YOUR PROFILE QUESTIONS"));
  EXPECT_TRUE(p.on.run.h.shows("If you edit your profile questions your account will go into temporary Approval mode."));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rating);
    // Going to another screen first makes the next open a new arrival with a fetch of its own.
    p.on.open("approval");
    p.on.open("guardprofile");
    // Every arrival asks again, and the answer redraws the row.
    ASSERT_TRUE(p.on.run.fake().answer("fetchCurrentUser", {{"objectId", "g7"}, {"guardRating", row.rating}}));
    p.on.run.h.settle();
    EXPECT_EQ(stars(p.on), row.frames);
    // The star row stands 24 units apart from 60 left of the centre line.
    EXPECT_DOUBLE_EQ(p.on.run.h.findId("star1")->contentBounds().center().x, 100);
    // Four steps of 24 from the first star: 100 + 4 * 24 = 196.
    EXPECT_DOUBLE_EQ(p.on.run.h.findId("star5")->contentBounds().center().x, 196);
  }
  // The last row fetched 5, yet the session still holds the 2 it was signed in with.
  EXPECT_EQ(p.on.user()["guardRating"], 2) << "the fetched record does not replace myData";
}

TEST(GuardProfile, BesideTheStarsStandsHowManyRatingsTheyCount) {
  const struct {
    nlohmann::json count;
    const char* text;
  } rows[] = {{nullptr, "No ratings yet"}, {0, "No ratings yet"}, {1, "1 rating"}, {12, "12 ratings"}};
  Profile p(0);
  ASSERT_TRUE(p.on.run.fake().answer("fetchCurrentUser", {{"objectId", "g7"}}));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    p.on.open("approval");
    p.on.open("guardprofile");
    nlohmann::json user = {{"objectId", "g7"}, {"guardRating", 4}};
    // A null count in the table means that the reply has no totalratings field, which must read
    // the same as a count of 0.
    if (!row.count.is_null()) user["totalratings"] = row.count;
    ASSERT_TRUE(p.on.run.fake().answer("fetchCurrentUser", user));
    p.on.run.h.settle();
    const auto shown = p.on.run.h.findId("ratingCount");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->describe(), row.text);
    EXPECT_GT(shown->contentBounds().xMin, p.on.run.h.findId("star5")->contentBounds().xMax) << "right of the stars";
  }
}

TEST(GuardProfile, ShowsTheKindOfAgentItsAnswersMadeIt) {
  const struct {
    json jobType;
    const char* line;  // "" when none is shown
  } rows[] = {{1, "Kind of agent: GUARD"}, {2, "Kind of agent: EXECUTIVE"}, {3, "Kind of agent: ARMED"},
              {nullptr, ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.jobType.dump());
    // Each row needs its own run, because the kind comes from the record the guard signs in with
    // and no fetch is answered here.
    OnboardingRun on;
    json user = kNewGuard;
    user["Approved"] = true;
    user["jobType"] = row.jobType;
    on.signIn(user);
    on.open("guardprofile");
    const auto kind = on.run.h.driver().findId("agentKind");
    // The label must exist in the null row too; only its text differs there.
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->describe(), row.line);
  }
}

TEST(GuardProfile, AFailedFetchLeavesTheHeldRating) {
  Profile p(3);
  ASSERT_TRUE(p.on.run.fake().fail("fetchCurrentUser", "The Internet connection appears to be offline."));
  p.on.run.h.settle();
  const std::string F = "star_3@2x";
  const std::string E = "star_1@2x";
  // The held 3 draws three F and two E, so the row does not wait for a successful fetch.
  EXPECT_EQ(stars(p.on), (std::vector<std::string>{F, F, F, E, E}));
  EXPECT_EQ(p.on.run.scene(), "guardprofile");
}

// An expired session is no longer only logged here: like everywhere, the
// guard is signed out and told to sign in again.
TEST(GuardProfile, AnExpiredSessionSignsTheGuardOut) {
  Profile p(3);
  // The 209 sets this apart from the failure above: that one passes no code and leaves the guard
  // on the profile.
  ASSERT_TRUE(p.on.run.fake().fail("fetchCurrentUser", "Invalid session token", 209));
  p.on.run.h.settle();
  EXPECT_EQ(p.on.run.scene(), "menu");
  ASSERT_NE(p.on.run.h.ui().topAlert(), nullptr);
  EXPECT_EQ(p.on.run.h.ui().topAlert()->spec.title, "Session Expired");
}

TEST(GuardProfile, EditRunsTheProfileProcessAgain) {
  Profile p;
  // The flag must start out false, or the check after the press would prove nothing.
  ASSERT_FALSE(p.on.run.session().profile_edit);
  p.on.press("edit");
  EXPECT_TRUE(p.on.run.session().profile_edit);
  EXPECT_EQ(p.on.run.scene(), "location");
}

}  // namespace

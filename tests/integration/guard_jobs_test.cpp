// The guard's side of a booking, end to end: the app's job screens on a
// simulated device running in real time, over libcurl, against the local
// backend and its push relay. A Client orders an event near the guard's
// home; the guard's device receives "newjob", OK reloads the jobs on offer,
// the guard accepts and sees the job among its accepted ones; the Client
// cancels and the guard receives "cancelledjob".

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"

namespace {

using nlohmann::json;

class GuardJobsAgainstBackend : public integration::LiveAppTest {
 protected:
  void SetUp() override {
    LiveAppTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    launch({}, {.pushRelay = true});
  }

  int cards() {
    return static_cast<int>(
        h->driver().findAll([](const engine::DisplayObject& o) { return o.id() == "countdown"; }).size());
  }
};

TEST_F(GuardJobsAgainstBackend, AGuardIsToldOfAJobAcceptsItAndIsToldOfItsCancellation) {
  // The guard speaks only a language no other test's event asks for, so
  // the only jobs offered to it are this test's.
  const auto questions = live().await([&](const backend::Handler& done) {
    live().client().app->queryObjects("questions", {.order = "questionNum"}, done);
  });
  ASSERT_TRUE(questions.ok() && questions.results.size() == 12) << questions.errorText();
  const json languages = questions.results[11]["answers"];
  ASSERT_GT(languages.size(), 4u);
  const json language = json::array({languages[languages.size() - 2]});
  integration::Account guard = live().makeGuard(true, {{"Language", language}});
  integration::Account& client = live().client();

  // The guard signs in on the device, which registers with the relay.
  app->session().refresheventdata = true;
  app->gLoginUser(guard.email, guard.password, [this](const backend::Result& result) {
    if (!app->completeSignIn(result, std::nullopt).ok) return;
    app->gotoScene(app->routeHome(app->session().myData));
  });
  ASSERT_TRUE(run->listed("showjobs"));
  EXPECT_EQ(cards(), 0);
  ASSERT_TRUE(run->waitFor([&] { return app->session().install_objectId.has_value(); })) << "no installation";
  live().keepTrackOf("_Installation", *app->session().install_objectId);
  run->pause(500);  // the relay holds the device's first poll

  // The Client orders an event near the guard's home.
  const std::string job = live().createOfferedEvent(client, {{"language", language}});
  ASSERT_FALSE(job.empty());
  ASSERT_TRUE(run->waitFor([&] { return run->alert("Job Notification") != nullptr; })) << "no newjob\n" << h->dump();
  // It says which job, and offers to open it.
  const std::string said = h->ui().topAlert()->spec.message;
  EXPECT_EQ(said.rfind("A new job has been posted:\n", 0), 0u) << said;
  EXPECT_EQ(h->ui().topAlert()->spec.buttons, (std::vector<std::string>{"OK", "VIEW"}));
  ASSERT_TRUE(h->driver().pressAlertButton("OK"));
  ASSERT_TRUE(run->listed("showjobs"));
  ASSERT_EQ(cards(), 1);

  ASSERT_TRUE(h->tapId("accept"));
  ASSERT_TRUE(run->listed("accepted"));
  EXPECT_EQ(cards(), 1);
  const json mails = live().outbox(guard.email, "acceptance");
  EXPECT_EQ(mails.size(), 1u) << "the job confirmation";

  // The Client cancels: the guard is told, and the job reads CANCELLED.
  const auto cancelled = live().call(client, "clientcancel",
                                     {{"eventID", backend::pointer("ClientEvent", job)}, {"email", client.email}});
  ASSERT_TRUE(cancelled.ok()) << cancelled.errorText();
  ASSERT_TRUE(run->waitFor([&] { return run->alert("Job Cancellation") != nullptr; }))
      << "no cancelledjob\n" << h->dump();
  // It says which job, as the new job's notice did, and offers to open it.
  const std::string told = h->ui().topAlert()->spec.message;
  EXPECT_EQ(told.rfind("A job you were scheduled for has been cancelled:\n", 0), 0u) << told;
  EXPECT_EQ(told.substr(told.find('\n')), said.substr(said.find('\n'))) << "the same place and time";
  EXPECT_EQ(h->ui().topAlert()->spec.buttons, (std::vector<std::string>{"OK", "VIEW"}));
  ASSERT_TRUE(h->driver().pressAlertButton("OK"));
  ASSERT_TRUE(run->listed("accepted"));
  EXPECT_TRUE(h->shows("CANCELLED")) << h->dump();
  EXPECT_EQ(h->device().push().badge(), 0);
}

}  // namespace

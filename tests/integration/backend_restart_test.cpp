// Nothing lost when the backend restarts: the whole local backend (load
// balancer, Parse Server processes and PostgreSQL) is stopped with its own
// stop script while a Client is on a list and on a form, and started again
// with its start script. The list's Connection Error RETRY fails while the
// backend is away and fills the list once it is back; the form keeps what
// was typed and sends it once it is back. It stops the backend that every
// other integration test uses, so it runs alone (integration.BackendRestart
// in ctest, which sets GUARDAPP_BACKEND_RESTART=1); elsewhere it skips.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sim/sim_text_controls.hpp"
#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"
#include "tests/integration/run_program.hpp"

namespace {

using integration::LiveApp;
using nlohmann::json;

class BackendRestart : public integration::IntegrationTest {
 protected:
  void SetUp() override {
    if (std::getenv("GUARDAPP_BACKEND_RESTART") == nullptr) {
      GTEST_SKIP() << "stops the shared backend: runs alone as integration.BackendRestart";
    }
    IntegrationTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const auto ownState = std::filesystem::path(GUARDAPP_SOURCE_DIR) / ".state" / "backend";
    if (std::filesystem::weakly_canonical(live().settings().stateDir()) != std::filesystem::weakly_canonical(ownState)) {
      GTEST_SKIP() << "the backend under test is not this checkout's own; its scripts cannot restart it";
    }
  }
  void TearDown() override {
    run.reset();
    // Whatever happened, the backend is left running for what follows.
    if (stopped_) script("start.sh");
  }

  ::testing::AssertionResult script(const std::string& name) {
    const std::string path = std::string(GUARDAPP_SOURCE_DIR) + "/server/scripts/" + name;
    int status = integration::runProgram({path});
    // The start script is idempotent; once in a while (seen once in many
    // runs) a fresh server process is reported gone while it applies its
    // schema, and a second run finds what is up and starts the rest.
    if (status != 0 && name == "start.sh") status = integration::runProgram({path});
    stopped_ = name == "stop.sh" ? status == 0 || stopped_ : stopped_ && status != 0;
    if (status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " exited with " << status;
  }
  const sim::AlertRecord* connectionError() {
    const sim::AlertRecord* alert = nullptr;
    run->waitFor([&] { return (alert = run->alert("Connection Error")) != nullptr; });
    return alert;
  }

  std::unique_ptr<LiveApp> run;

 private:
  bool stopped_ = false;
};

TEST_F(BackendRestart, AListAndAFormAreUsableOnceTheBackendIsBack) {
  if (IsSkipped()) return;
  integration::Account client = live().makeClient(false);
  run = std::make_unique<LiveApp>(live().settings());
  ASSERT_TRUE(run->start()) << run->h().dump();
  ASSERT_TRUE(run->signIn(client.email, client.password, "showevents")) << run->h().dump();
  testing_support::Harness& h = run->h();

  // The list: RATE GUARDS fetches its events anew (as after an order or a
  // resume) while the backend is away.
  ASSERT_TRUE(script("stop.sh"));
  run->app().session().refresheventdata = true;
  ASSERT_TRUE(h.tapId("menu"));
  run->pause(700);
  ASSERT_TRUE(h.tapId("2"));
  ASSERT_NE(connectionError(), nullptr) << h.dump();
  EXPECT_EQ(run->scene(), "showrating");
  ASSERT_TRUE(h.driver().pressAlertButton("RETRY"));
  ASSERT_NE(connectionError(), nullptr) << "still away: the same alert again\n" << h.dump();
  ASSERT_TRUE(script("start.sh"));
  ASSERT_TRUE(h.driver().pressAlertButton("RETRY"));
  ASSERT_TRUE(run->settledOn("showrating")) << "the list is filled\n" << h.dump();
  EXPECT_EQ(h.ui().topAlert() != nullptr && h.ui().topAlert()->isOpen(), false) << h.dump();

  // The form: SUPPORT's message typed, sent while the backend is away.
  ASSERT_TRUE(run->choose(5, "support")) << h.dump();
  const auto boxes = h.ui().controlsOf<sim::SimTextBox>();
  ASSERT_EQ(boxes.size(), 1u);
  const std::string message = "Sent across a restart " + client.id;
  ASSERT_TRUE(h.driver().focus(*boxes.front()));
  ASSERT_TRUE(h.driver().type(*boxes.front(), message));
  ASSERT_TRUE(script("stop.sh"));
  ASSERT_TRUE(h.tapId("submit"));
  ASSERT_NE(connectionError(), nullptr) << h.dump();
  ASSERT_TRUE(h.driver().pressAlertButton("OK"));
  run->pause(300);
  EXPECT_FALSE(run->app().qx().isWaiting()) << "no wait overlay left up";
  ASSERT_EQ(h.ui().controlsOf<sim::SimTextBox>().size(), 1u);
  EXPECT_EQ(h.ui().controlsOf<sim::SimTextBox>().front()->text(), message) << "what was typed is still there";

  ASSERT_TRUE(script("start.sh"));
  ASSERT_TRUE(h.tapId("submit"));
  ASSERT_TRUE(run->waitFor([&] { return run->alert("Support Message") != nullptr; })) << h.dump();
  EXPECT_EQ(run->alert("Support Message")->spec.message, "Message Sent.");
  std::string to = live().settings().get("SUPPORT_EMAIL");
  if (to.empty()) to = "support@guardbooking.localhost";
  bool found = false;
  for (const json& mail : live().outbox(to, "support", 1)) {
    found = found || mail.value("text", "").find(message) != std::string::npos;
  }
  EXPECT_TRUE(found) << "the message reached the outbox";
}

}  // namespace

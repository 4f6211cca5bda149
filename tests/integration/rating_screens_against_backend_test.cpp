// The app's rating and support screens on a simulated device running in
// real time, over libcurl, against the local backend: a Client opens its
// completed event from the drawer's RATE GUARDS, rates the three rows of
// its two guards and sees the event leave the list, the guards' ratings
// follow, and a message typed on SUPPORT reaches the outbox.

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/sim_text_controls.hpp"
#include "tests/integration/completed_event.hpp"
#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"

namespace {

using integration::Account;
using nlohmann::json;

class RatingScreensAgainstBackend : public integration::LiveAppTest {
 protected:
  // Started and signed in as `client` through the sign-in screen.
  void signIn(const Account& client) {
    launch();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(run->signIn(client.email, client.password, "showevents")) << h->dump();
  }
  // The drawer's row `row`, the drawer opened first.
  void choose(int row, const std::string& screen) {
    ASSERT_TRUE(run->choose(row, screen)) << h->dump();
    run->pause(1200);
  }
  void rate(const std::string& row, int stars) {
    const auto box = h->findId(row);
    ASSERT_TRUE(box);
    const port::Point centre = box->contentBounds().center();
    h->driver().tapAt({centre.x - 60 + 40 * stars - 20, centre.y});
  }
  json stored(const std::string& path) { return live().adminRequest("GET", path); }
};

TEST_F(RatingScreensAgainstBackend, AClientRatesItsGuardsAndWritesToSupport) {
  if (IsSkipped()) return;
  Account client = live().makeClient(false);
  Account first = live().makeGuard(true);
  Account second = live().makeGuard(true);
  const std::string event = integration::storeCompletedEvent(live(), client, {&first, &second}, 3);
  signIn(client);
  if (HasFatalFailure()) return;

  choose(2, "showrating");  // RATE GUARDS
  ASSERT_TRUE(h->tapId("rate1")) << "the completed event is listed";
  ASSERT_TRUE(run->on("rating"));
  ASSERT_TRUE(run->waitFor([&] { return h->driver().findId("row2") != nullptr; })) << "a row per guard";
  run->pause(700);
  EXPECT_EQ(h->driver().findId("row3"), nullptr) << "three booked, two worked";
  EXPECT_TRUE(h->shows("Gus")) << "each row names its guard";
  rate("row1", 4);
  rate("row2", 5);
  ASSERT_TRUE(h->tapId("submit"));
  ASSERT_TRUE(run->on("showrating"));
  EXPECT_EQ(h->driver().findId("rate1"), nullptr) << "the event left the list";

  // The guards in the order they took their places: the first rated 4.
  EXPECT_EQ(stored("/users/" + first.id)["guardRating"], 4);
  EXPECT_EQ(stored("/users/" + second.id)["guardRating"], 5);
  EXPECT_EQ(stored("/classes/ClientEvent/" + event)["status"], "CompletedWithRating");

  choose(5, "support");  // SUPPORT
  const auto boxes = h->ui().controlsOf<sim::SimTextBox>();
  ASSERT_EQ(boxes.size(), 1u);
  const std::string message = "Thank you for the guards " + event;
  ASSERT_TRUE(h->driver().focus(*boxes.front()));
  ASSERT_TRUE(h->driver().type(*boxes.front(), message));
  ASSERT_TRUE(h->tapId("submit"));
  ASSERT_TRUE(run->waitFor([&] {
    const auto* alert = h->ui().topAlert();
    return alert != nullptr && alert->isOpen() && alert->spec.message == "Message Sent.";
  })) << h->dump();
  std::string to = live().settings().get("SUPPORT_EMAIL");
  if (to.empty()) to = "support@guardbooking.localhost";
  bool found = false;
  for (const json& mail : live().outbox(to, "support", 1)) {
    found = found || (mail.value("replyTo", "") == client.email && mail.value("text", "").find(message) != std::string::npos);
  }
  EXPECT_TRUE(found) << "the message from " << client.email << " in the outbox";
}

}  // namespace

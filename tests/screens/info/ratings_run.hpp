#pragma once

// The app on the simulated device (Los Angeles, 5 January 2027 at noon)
// with a Client signed in and the real rating list, rating screen and
// support screen; every other screen is a stand-in that logs its phases.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/widgets/scroll_view.hpp"
#include "screens/info/rating.hpp"
#include "screens/info/showrating.hpp"
#include "screens/info/support.hpp"
#include "tests/screens/client/client_run.hpp"

namespace ratings_testing {

using app_testing::AppRun;
using client_testing::event;
using client_testing::eventList;
using client_testing::kNow;
using nlohmann::json;

inline const json kMe = {{"objectId", "c1"},    {"username", "ann@example.test"}, {"email", "ann@example.test"},
                         {"UserType", "Client"}, {"firstName", "Ann"},             {"lastName", "Lee"}};

// A guard as "getGuards" lists it; with a photo when `photoUrl` is given.
inline json guard(const std::string& id, const std::string& photoUrl = "") {
  json record = {{"objectId", id}, {"firstName", "G" + id}};
  if (!photoUrl.empty()) record["userPhoto"] = {{"__type", "File"}, {"name", id + ".jpg"}, {"url", photoUrl}};
  return record;
}

inline json pointer(const std::string& className, const std::string& id) {
  return {{"__type", "Pointer"}, {"className", className}, {"objectId", id}};
}

class RatingsRun {
 public:
  RatingsRun() {
    real<screens::ShowRating>("showrating");
    real<screens::Rating>("rating");
    real<screens::Support>("support");
  }

  // Started to the menu, then signed in as a Client, events in memory.
  void signIn(const json& events = eventList(json::array())) {
    run.startToMenu();
    core::Session& s = run.session();
    s.myData = kMe;
    s.app_config = client_testing::kConfig;
    s.myEventData = events;
    s.refresheventdata = false;
    run.fake().setSessionToken("r:ann");
  }
  // Chosen from the open side menu: a plain change at the drawer's offset.
  void chooseFromMenu(const std::string& screen) {
    // The screen under the drawer had lifted the curtain.
    run.app->qx().FadeIn(1);
    run.step(20);
    run.session().list_offset = core::kDrawerOffset;
    ASSERT_TRUE(run.app->gotoScene(screen));
    run.step(1000);
    ASSERT_EQ(run.scene(), screen);
  }
  // The rating list, then the card of entry `index` opened on the rating
  // screen, its "getGuards" pending.
  void openForRating(std::size_t index) {
    chooseFromMenu("showrating");
    tapId("rate" + std::to_string(index));
    run.step(1000);
    ASSERT_EQ(run.scene(), "rating");
  }
  // Answers "getGuards" and lets the rows fade in.
  void answerGuards(const json& guards) {
    ASSERT_TRUE(run.fake().answerFunction("getGuards", guards));
    run.step(600);
  }

  std::string waitText() {
    const auto* overlay = run.app->qx().waitOverlay();
    return overlay != nullptr && overlay->isShown() ? overlay->text()->text() : std::string{};
  }
  const sim::AlertRecord* alert() { return run.h.ui().topAlert(); }
  bool alertOpen(const std::string& title, const std::string& message) {
    const auto* top = alert();
    return top != nullptr && top->isOpen() && top->spec.title == title && top->spec.message == message;
  }
  void tapId(const std::string& id, port::Millis after = 100) {
    ASSERT_TRUE(run.h.tapId(id)) << id;
    run.step(after);
  }
  bool showsImage(const std::string& name) { return run.h.driver().findImage(name) != nullptr; }

  // The row's box of rating row `row` and its centre on the stage.
  engine::DisplayPtr row(std::size_t number) { return run.h.findId("row" + std::to_string(number)); }
  port::Point rowCentre(std::size_t number) {
    const auto box = row(number);
    return box ? box->contentBounds().center() : port::Point{};
  }
  // Slides a finger along row `number` through the given x positions.
  void slide(std::size_t number, const std::vector<double>& xs) {
    const double y = rowCentre(number).y;
    run.h.driver().pressAt({xs.front(), y});
    for (std::size_t i = 1; i < xs.size(); ++i) run.h.driver().moveTo({xs[i], y});
    run.h.driver().release();
    run.step();
  }
  // Rates row `number` with `stars` by a tap on its star.
  void rate(std::size_t number, int stars) {
    const port::Point centre = rowCentre(number);
    run.h.driver().tapAt({centre.x - 60 + 40 * stars - 20, centre.y});
    run.step();
  }
  // The full stars shown on row `number`.
  int fullStarsShown(std::size_t number) {
    const auto box = row(number);
    if (!box || box->parent() == nullptr) return -1;
    int shown = 0;
    for (const auto& child : box->parent()->children()) {
      if (child->describe() == "star_3@2x" && child->isShown()) ++shown;
    }
    return shown;
  }
  // The sendratings calls made so far, as (guard id, rating).
  std::vector<std::pair<std::string, int>> ratingsSent() {
    std::vector<std::pair<std::string, int>> sent;
    for (const auto& call : run.fake().calls()) {
      if (call.name() != "callFunction:sendratings") continue;
      sent.emplace_back(call.params["guard"]["objectId"].get<std::string>(), call.params["rating"].get<int>());
    }
    return sent;
  }

  AppRun run;

 private:
  template <class Screen>
  void real(const std::string& name) {
    run.app->scenes().add(name, [this] { return std::make_unique<Screen>(*run.app); });
  }
};

}  // namespace ratings_testing

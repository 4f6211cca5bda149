// The event card as each list draws it: the box by kind of agent, the
// corner icon, the address and date lines, the status line and the stamp,
// and the date line on devices in different zones.

#include "screens/common/event_card.hpp"

#include <gtest/gtest.h>

#include "tests/core/app_fixture.hpp"

namespace {

using app_testing::AppRun;
using nlohmann::json;
using screens::CardCorner;
using screens::CardStatus;

// Starts 27 June 2027 at 17:00 in Los Angeles (00:00 UTC on the 28th).
json event(json changes = json::object()) {
  // The status line follows diff, the seconds left until the start, so tests move it by changing
  // diff alone. Here it is 172800 + 18000 + 1800 = 192600, which the card reads as "2 Day 5 Hrs 30
  // Mins".
  json entry = {{"objectId", "e1"},        {"guardType", 2},          {"numGuards", 7},
                {"streetDetail", "200"},   {"street", "N Spring St"}, {"city", "Los Angeles"},
                {"region", "CA"},          {"postalCode", "90012"},   {"eventSeconds", 1'814'140'800},
                {"timeZone", -25200},      {"timeZoneName", "America/Los_Angeles"},
                {"eventLength", 4},        {"jobType", 3},
                {"status", "Pending"},     {"diff", 2 * 86400 + 5 * 3600 + 30 * 60}};
  // Replaces whole top-level values and adds new keys, but cannot take a key out. It throws on a
  // null, so the default for changes has to be an empty object.
  entry.update(changes);
  return entry;
}

// Gives each test its own app run, standing on a placeholder scene. The scene is registered before
// gotoScene names it, and the change has to settle because draw uses whichever scene is current.
struct Card : ::testing::Test {
  Card() {
    run.startToMenu();
    run.placeholder("cards");
    run.h.scenes().gotoScene("cards");
    run.h.settle();
  }
  // Clears the view first, so that an image or text left from the previous card can neither
  // satisfy nor spoil the next check. A returned card refers to objects that the next call takes
  // off the view, so read it before drawing again.
  screens::EventCard draw(const json& entry, const screens::EventCardOptions& options = {}) {
    engine::Scene* scene = run.h.scenes().current();
    scene->view().removeAll();
    return screens::newEventCard(*run.app, scene->view(), entry, 160, 100, [](const engine::TouchEvent&) { return true; },
                                 options);
  }
  bool showsImage(const char* frame) { return run.h.driver().findImage(frame) != nullptr; }

  AppRun run;
};

TEST_F(Card, BoxByKindOfAgentAndIconByKindOfAssignment) {
  const struct {
    int guardType;
    const char* box;
  } boxes[] = {{1, "event_guard_box@2x"}, {2, "event_executive_box@2x"}, {3, "event_armed_box@2x"}};
  for (const auto& row : boxes) {
    const screens::EventCard card = draw(event({{"guardType", row.guardType}}));
    EXPECT_TRUE(showsImage(row.box)) << row.guardType;
    EXPECT_EQ(card.box->id(), "eventCard");
  }
  const struct {
    int jobType;
    const char* icon;
  } icons[] = {{1, "access_icon@2x"}, {2, "event_icon@2x"}, {3, "property_icon@2x"}, {4, "private_icon@2x"}};
  for (const auto& row : icons) {
    draw(event({{"jobType", row.jobType}}));
    EXPECT_TRUE(showsImage(row.icon)) << row.jobType;
    EXPECT_FALSE(showsImage("hired_icon@2x"));
  }
  // The base event's jobType of 3 would put the property icon in the corner. Hired replaces that
  // icon; None leaves it out while lowerRightFrame is still drawn.
  draw(event(), {.corner = CardCorner::Hired});
  EXPECT_TRUE(showsImage("hired_icon@2x"));
  EXPECT_FALSE(showsImage("property_icon@2x"));
  draw(event(), {.corner = CardCorner::None, .lowerRightFrame = "rate_icon@2x"});
  EXPECT_FALSE(showsImage("property_icon@2x"));
  EXPECT_TRUE(showsImage("rate_icon@2x"));
}

TEST_F(Card, AgentsAddressAndDateLines) {
  draw(event());
  // The count and its word are separate texts. The date line names no zone here, which holds only
  // while the run's device starts on the same clock as the place.
  for (const char* text : {"7", "AGENTS", "200 N Spring St", "Los Angeles, CA 90012", "June 27 5:00 PM ( 4 Hours )",
                           "2 Day 5 Hrs 30 Mins"}) {
    EXPECT_TRUE(run.h.shows(text)) << text << "\n" << run.h.dump();
  }
  draw(event({{"numGuards", 1}}));
  EXPECT_TRUE(run.h.shows("1"));
  EXPECT_TRUE(run.h.shows("AGENT"));
  EXPECT_FALSE(run.h.shows("AGENTS"));
}

// The line and the stamp are decided separately: the CardStatus option picks what the line may
// say, while the stamp follows the event's own status. A cancelled event under Countdown therefore
// shows both a countdown and the stamp.
TEST_F(Card, StatusLineAndStampByState) {
  struct Row {
    const char* what;
    json changes;
    CardStatus status;
    const char* line;  // "" when there is none
    bool stamped;
  };
  // With an eventLength of 4, a diff of 0 is already in progress and -14400, exactly four hours
  // after the start, is already completed, even though the event's status is still Pending.
  // Cancelled wins over diff, even 90 days past.
  const Row rows[] = {
      {"pending, ahead", json::object(), CardStatus::CountdownOrCancelled, "2 Day 5 Hrs 30 Mins", false},
      {"started", {{"diff", 0}}, CardStatus::CountdownOrCancelled, "IN PROGRESS", false},
      {"over", {{"diff", -4 * 3600}}, CardStatus::CountdownOrCancelled, "COMPLETED", false},
      {"cancelled, ahead", {{"status", "Cancelled"}}, CardStatus::CountdownOrCancelled, "CANCELLED", true},
      {"cancelled, long past", {{"status", "Cancelled"}, {"diff", -90 * 86400}}, CardStatus::CountdownOrCancelled,
       "CANCELLED", true},
      {"cancelled job on offer counts down", {{"status", "Cancelled"}}, CardStatus::Countdown,
       "2 Day 5 Hrs 30 Mins", true},
      {"no status line", {{"status", "Completed"}, {"diff", -90 * 86400}}, CardStatus::None, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const screens::EventCard card = draw(event(row.changes), {.status = row.status});
    if (*row.line == '\0') {
      EXPECT_EQ(card.statusLine, nullptr);
      EXPECT_FALSE(run.h.shows("COMPLETED"));
    } else {
      // Stops the test here when the line is missing, since the next check reads through the
      // pointer.
      ASSERT_NE(card.statusLine, nullptr);
      EXPECT_EQ(card.statusLine->text(), row.line);
      EXPECT_TRUE(run.h.shows(row.line));
    }
    EXPECT_EQ(showsImage("cancelled@2x"), row.stamped);
  }
  // The stamp covers none of the card's lines.
  const screens::EventCard stamped = draw(event({{"status", "Cancelled"}}), {});
  ASSERT_NE(stamped.stamp, nullptr);
  const port::Rect stamp = stamped.stamp->contentBounds();
  for (const char* line : {"200 N Spring St", "Los Angeles, CA 90012", "CANCELLED"}) {
    const auto text = run.h.driver().findText(line);
    ASSERT_NE(text, nullptr) << line;
    const port::Rect box = text->contentBounds();
    // Two boxes are apart when one lies wholly beyond the other on at least one axis. Touching
    // edges count as apart: a line starting at x 200 clears a stamp that ends at x 200.
    EXPECT_TRUE(box.xMin >= stamp.xMax || box.xMax <= stamp.xMin || box.yMin >= stamp.yMax || box.yMax <= stamp.yMin)
        << line << " lies under the stamp";
  }

  const screens::EventCard plain = draw(event({{"status", "Cancelled"}}), {.stampWhenCancelled = false});
  EXPECT_EQ(plain.stamp, nullptr);
  EXPECT_FALSE(showsImage("cancelled@2x"));
}

// The start is 8 PM on the 27th in New York but 9 AM on the 28th in Tokyo, so a card reading the
// device's clock would get the hour wrong in one and the day as well in the other.
TEST_F(Card, DateLineFollowsThePlaceNotTheDevicesZone) {
  // Every list reads the place's clock; a device elsewhere also sees the
  // place's zone named.
  const struct {
    const char* zone;
    const char* line;
  } rows[] = {{"America/Los_Angeles", "June 27 5:00 PM ( 4 Hours )"},
              {"America/New_York", "June 27 5:00 PM PDT ( 4 Hours )"},
              {"Asia/Tokyo", "June 27 5:00 PM PDT ( 4 Hours )"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.zone);
    // Has to come before draw, so that the card is built under the row's zone.
    ASSERT_TRUE(run.h.device().setTimeZone(row.zone));
    draw(event());
    EXPECT_TRUE(run.h.shows(row.line));
    draw(event(), {.corner = CardCorner::None, .status = CardStatus::None});
    EXPECT_TRUE(run.h.shows(row.line)) << "the rating list's card";
  }
}

}  // namespace

// Opening one of a Client's events copies it into the booking form: every
// field the form edits, the start at the event's place, and the defaults
// for what an event leaves out.

#include <gtest/gtest.h>

#include "screens/common/opened_event.hpp"
#include "tests/screens/client/client_run.hpp"

namespace {

using client_testing::ClientRun;
using client_testing::event;
using client_testing::eventList;
using client_testing::kNow;
using nlohmann::json;

// Each test gets a fresh client already on the events list. The list is empty of test data until
// answerEvents delivers some, so that call comes before copyOpenedEvent.
struct OpenedEventTest : ::testing::Test {
  void SetUp() override { client.startOnEvents(); }
  core::Session& session() { return client.run.session(); }
  ClientRun client;
};

// Uses two events, so that copying the wrong one shows, and then copies the other over the first
// to see that nothing of it stays behind.
TEST_F(OpenedEventTest, CopiesEveryFieldOfTheEventIntoTheForm) {
  // 20 January 2027, 18:30 in Los Angeles.
  const std::int64_t start = 1'800'498'600;
  client.answerEvents(eventList({event("e1", kNow + 86400 * 3),
                                 event("e2", start, {{"guardType", 2},
                                                     {"numGuards", 5},
                                                     {"eventLength", 6},
                                                     {"baseCost", 55},
                                                     {"attire", 1},
                                                     {"jobType", 3},
                                                     {"CPR", "No"},
                                                     {"language", {"English", "Spanish"}}})}));
  // A reference into the session's own list, so the erased keys are gone from what copyOpenedEvent
  // reads. This index counts from 0, while copyOpenedEvent counts from 1: e2 is [1] here and 2
  // below.
  json& e2 = session().myEventData[1];
  e2.erase("gender");
  e2.erase("clientNotes");

  ASSERT_TRUE(screens::copyOpenedEvent(*client.run.app, 2));
  EXPECT_EQ(session().updateMode, 1);
  EXPECT_EQ(session().updateEvent, 2);
  const json& setup = session().setup_Event;
  EXPECT_EQ(setup["objectId"], "e2");
  // Compares the address as a whole, so an extra key fails as well as a missing one. The added
  // parentheses keep the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(setup["address"], (json{{"streetDetail", "200"},
                                    {"street", "N Spring St"},
                                    {"city", "Los Angeles"},
                                    {"cityDetail", "Downtown"},
                                    {"region", "CA"},
                                    {"regionDetail", "Los Angeles County"},
                                    {"country", "US"},
                                    {"postalCode", "90012"},
                                    {"latitude", 34.0537},
                                    {"longitude", -118.2428}}));
  // In UTC the start is 02:30 on the 21st, so day 20 shows that the place's clock was used.
  // Weekdays count from Sunday as 1, which makes this Wednesday 4.
  EXPECT_EQ(setup["time"], (json{{"weekday", 4}, {"month", 1}, {"day", 20}, {"hour", 18}, {"minutes", 30}}));
  // The form has its own names for several fields: eventLength becomes numhours, numGuards
  // numagents, baseCost cost, and language lang.
  EXPECT_EQ(setup["numhours"], 6);
  EXPECT_EQ(setup["numagents"], 5);
  EXPECT_EQ(setup["guardType"], 2);
  EXPECT_EQ(setup["cost"], 55);
  EXPECT_EQ(setup["attire"], 1);
  EXPECT_EQ(setup["cpr"], "No");
  EXPECT_EQ(setup["lang"], (json{"English", "Spanish"}));
  EXPECT_EQ(setup["jobType"], 3);
  EXPECT_EQ(setup["gender"], "either") << "an event without gender";
  EXPECT_EQ(setup["comments"], "") << "an event without notes";

  // An event's notes and gender, where it has them.
  ASSERT_TRUE(screens::copyOpenedEvent(*client.run.app, 1));
  // These replace the "either" and the empty text that the first copy left in the form.
  EXPECT_EQ(session().setup_Event["comments"], "Side door");
  EXPECT_EQ(session().setup_Event["gender"], "Male");
}

TEST_F(OpenedEventTest, AnEntryThatIsNotThereChangesNothing) {
  client.answerEvents(eventList({event("e1", kNow + 86400)}));
  // A copy by value, not a reference, so it keeps the form as it was before the calls.
  const json before = session().setup_Event;
  // With one event loaded only 1 is valid. The values try the number below it, the first past the
  // end and one far beyond. The index is unsigned, so taking 1 from 0 would wrap to a huge number.
  for (std::size_t index : {std::size_t{0}, std::size_t{2}, std::size_t{99}}) {
    EXPECT_FALSE(screens::copyOpenedEvent(*client.run.app, index)) << index;
  }
  EXPECT_EQ(session().setup_Event, before);
  EXPECT_EQ(session().updateMode, 0);
}

}  // namespace

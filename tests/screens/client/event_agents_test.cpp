// The Client's agents at an opened event: the arrival code, each agent's
// timeline at the event's place, FIND A REPLACEMENT only on an agent late
// by 10 minutes, its confirmation and RETRY, the refusals in the service's
// words, and the notifications that open the screen.

#include "screens/client/event_agents.hpp"

#include <gtest/gtest.h>

#include "core/attendance_pushes.hpp"
#include "screens/client/eventsetup.hpp"
#include "tests/screens/client/client_run.hpp"

namespace {

using client_testing::ClientRun;
using client_testing::event;
using client_testing::eventList;
using client_testing::kNow;
using nlohmann::json;

// Times travel as tagged ISO strings in UTC. Los Angeles is 8 hours behind in January, so 22:10Z
// on the 4th has to read 2:10 PM on the screen.
json date(const char* iso) { return {{"__type", "Date"}, {"iso", iso}}; }
// The requests name an event by a pointer of class and id, not by a bare id string, so the
// expected parameters are built the same way.
json eventPointer(const std::string& id) {
  return {{"__type", "Pointer"}, {"className", "ClientEvent"}, {"objectId", id}};
}
json userPointer(const std::string& id) { return {{"__type", "Pointer"}, {"className", "_User"}, {"objectId", id}}; }

// `record` comes by value, so the profile is added to a copy. The shared rating of 4.75 has one
// decimal more than the screen shows, which makes the expected "4.8" cover the rounding too.
json agent(const char* guardId, const char* name, json record) {
  record["agent"] = {{"objectId", guardId}, {"firstName", name}, {"guardRating", 4.75}};
  return record;
}

// An event started 15 minutes ago (11:45 AM in Los Angeles): one agent in,
// one on the way, one who gave the place up.
json attendance() {
  // The arrival code is a string because a number would lose its leading zero. The three states
  // yield two, three and one timeline steps in this order, six in all, and the tests below rely on
  // that order.
  return {{"arrivalCode", "042917"},
          {"agents",
           {agent("g1", "Bo",
                  {{"state", "CheckedIn"},
                   {"acceptedAt", date("2027-01-04T22:10:00.000Z")},
                   {"checkedInAt", date("2027-01-05T19:40:00.000Z")},
                   {"checkInMethod", "position"},
                   {"checkInDistance", 38}}),
            agent("g2", "Cy",
                  {{"state", "OnTheWay"},
                   {"acceptedAt", date("2027-01-04T23:00:00.000Z")},
                   {"onTheWayAt", date("2027-01-05T19:20:00.000Z")}}),
            agent("g3", "Di",
                  {{"state", "Released"},
                   {"releaseReason", "notComing"},
                   {"releasedAt", date("2027-01-05T08:00:00.000Z")}})}}};
}

// Both scenes are registered before a fade can lead to them: the agents screen itself and the
// event's details it returns to. ClientRun registers neither. The factories reach the app through
// `this`, which holds because the client is a member of the fixture.
struct AgentsTest : ::testing::Test {
  void SetUp() override {
    client.run.app->scenes().add("agents", [this] { return std::make_unique<screens::EventAgents>(*client.run.app); });
    client.run.app->scenes().add("eventsetup",
                                 [this] { return std::make_unique<screens::EventSetup>(*client.run.app); });
    client.startOnEvents();
    // A start 15 minutes before the device's noon is 5 minutes past the limit for a late agent.
    // The seconds that the tests step on only add to the lateness.
    client.answerEvents(eventList({event("e1", kNow - 15 * 60, {{"timeZoneName", "America/Los_Angeles"}})}));
  }
  // Puts the session in the state of an opened event, then fades straight from the list to the
  // agents without visiting the details. updateEvent counts the list's entries from 1. On return
  // the read of the agents is still pending, so the test decides whether it is answered or fails.
  void openFromDetails() {
    core::Session& s = client.run.session();
    s.updateMode = 1;
    s.updateEvent = 1;
    s.setup_Event["objectId"] = "e1";
    client.run.app->qx().FadeOut(400, "agents");
    client.run.step(1500);
    ASSERT_EQ(client.run.scene(), "agents");
  }
  // The agents' rows repeat the same ids, so one id yields a text per row, or several per agent
  // for the timeline steps. An id that is not found gives an empty list.
  std::vector<std::string> texts(const std::string& id) {
    std::vector<std::string> found;
    for (const auto& object :
         client.run.h.driver().findAll([&id](const engine::DisplayObject& o) { return o.id() == id; })) {
      found.push_back(object->describe());
    }
    return found;
  }
  ClientRun client;
};

TEST_F(AgentsTest, ShowsTheCodeAndEachAgentsTimelineAtThePlace) {
  openFromDetails();
  EXPECT_EQ(client.waitText(), "Loading Agents");
  EXPECT_EQ(client.run.fake().last("callFunction:getattendance")->params, json({{"jobId", eventPointer("e1")}}));
  ASSERT_TRUE(client.run.fake().answerFunction("getattendance", attendance()));
  client.run.step(500);
  EXPECT_EQ(client.waitText(), "");
  // The six digits are split into two groups of three, with the leading zero kept.
  EXPECT_EQ(texts("arrivalCode"), std::vector<std::string>{"042 917"});
  EXPECT_EQ(texts("agentName"), (std::vector<std::string>{"Bo", "Cy", "Di"}));
  EXPECT_EQ(texts("agentRating"), (std::vector<std::string>{"Rating 4.8", "Rating 4.8", "Rating 4.8"}));
  // Cy is on the way and gets a third line for the missing check-in; Di, released, keeps just the
  // release. Di's 08:00Z is midnight in Los Angeles, so it must read 12:00 AM.
  EXPECT_EQ(texts("agentStep"), (std::vector<std::string>{"Accepted 2:10 PM", "Checked in at 11:40 AM within 38 m",
                                                          "Accepted 3:00 PM", "On the way 11:20 AM",
                                                          "Not checked in yet", "Released at 12:00 AM: not coming"}));
  // Only the agent on the way, 15 minutes after the start, can be replaced.
  EXPECT_EQ(texts("findReplacement"), std::vector<std::string>{"FIND A REPLACEMENT"});
}

TEST_F(AgentsTest, FindingAReplacementAsksFirstAndRetries) {
  openFromDetails();
  ASSERT_TRUE(client.run.fake().answerFunction("getattendance", attendance()));
  client.run.step(500);
  client.tapId("findReplacement");
  ASSERT_TRUE(client.alertOpen("Find a Replacement"));
  EXPECT_EQ(client.alert()->spec.message,
            "Cy has not checked in. Release the place and offer the job to other guards?");
  // NO must leave the place as it is: no request goes out, and the button can be tapped again.
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("NO"));
  client.run.step(100);
  EXPECT_EQ(client.run.fake().count("callFunction:findreplacement"), 0);

  client.tapId("findReplacement");
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("YES"));
  client.run.step(100);
  EXPECT_EQ(client.waitText(), "Finding a Replacement");
  // The guard is the agent of the tapped row, g2 for Cy, and not the first one listed.
  const json sent = {{"jobId", eventPointer("e1")}, {"guard", userPointer("g2")}};
  EXPECT_EQ(client.run.fake().last("callFunction:findreplacement")->params, sent);
  // A failure without a service code counts as a lost connection and offers RETRY, which sends the
  // request a second time without asking the question again.
  ASSERT_TRUE(client.run.fake().fail("callFunction:findreplacement", "Network error"));
  client.run.step(100);
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("RETRY"));
  client.run.step(100);
  EXPECT_EQ(client.run.fake().count("callFunction:findreplacement"), 2);
  // With a code such as 119 the service itself has refused: its own words are shown under the
  // title of the action, and the alert closes with OK.
  ASSERT_TRUE(client.run.fake().fail("callFunction:findreplacement",
                                     "Only an agent who has not checked in can be replaced.", 119));
  client.run.step(100);
  ASSERT_TRUE(client.alertOpen("Find a Replacement"));
  EXPECT_EQ(client.alert()->spec.message, "Only an agent who has not checked in can be replaced.");
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
  // The list is read again after every answer.
  EXPECT_EQ(client.run.fake().count("callFunction:getattendance"), 2);
}

// The two kinds of failure in turn: a lost read can be repeated, while a refusal, here code 101,
// leaves for the event's details once OK is pressed.
TEST_F(AgentsTest, ALostReadRetriesAndARefusalLeaves) {
  openFromDetails();
  ASSERT_TRUE(client.run.fake().fail("callFunction:getattendance", "Network error"));
  client.run.step(100);
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("RETRY"));
  client.run.step(100);
  ASSERT_TRUE(client.run.fake().fail("callFunction:getattendance", "No such event.", 101));
  client.run.step(100);
  ASSERT_TRUE(client.alertOpen("Agents"));
  EXPECT_EQ(client.alert()->spec.message, "No such event.");
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
  client.run.step(1500);
  EXPECT_EQ(client.run.scene(), "eventsetup");
}

TEST_F(AgentsTest, CancelOnALostReadGoesBackToTheEvent) {
  openFromDetails();
  ASSERT_TRUE(client.run.fake().fail("callFunction:getattendance", "Network error"));
  client.run.step(100);
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("CANCEL"));
  client.run.step(1500);
  EXPECT_EQ(client.run.scene(), "eventsetup");
  // The loading overlay went up when the read was sent; leaving by CANCEL must take it down as
  // well, or the details would stay covered.
  EXPECT_FALSE(client.run.app->qx().isWaiting());
}

TEST_F(AgentsTest, AnAgentsNotificationOpensItsEvent) {
  struct Case {
    const char* custom;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {"checkedin", "Agent Checked In", "An agent has checked in at your event."},
      {"noshow", "Agent Not Checked In",
       "An agent has not checked in 10 minutes after the start. You can find a replacement."},
  };
  // Both cases run in one app: the first ends back on the events list, which is where the second
  // one starts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.custom);
    // As the app's notification handler hands it on (its stand-in here).
    ASSERT_TRUE(core::onAttendancePush(*client.run.app, {{"custom", c.custom}, {"eventId", "e1"}, {"guardId", "g2"}}));
    client.run.step(100);
    ASSERT_TRUE(client.alertOpen(c.title));
    EXPECT_EQ(client.alert()->spec.message, c.message);
    ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
    client.run.step(1500);
    ASSERT_EQ(client.run.scene(), "agents");
    EXPECT_EQ(client.run.fake().last("callFunction:getattendance")->params, json({{"jobId", eventPointer("e1")}}));
    // An event the list in memory does not hold: its times come with the answer.
    json answer = attendance();
    // The start 15 minutes ago is given here as well, since the lateness behind the button needs
    // it.
    answer["event"] = {{"objectId", "e9"}, {"eventSeconds", kNow - 15 * 60}, {"eventLength", 4},
                       {"timeZoneName", "America/Los_Angeles"}};
    // Emptied after the screen has opened but before its answer arrives, so just the server-time
    // entry remains and the start can come from nowhere but the answer.
    client.run.session().myEventData = eventList(json::array());
    ASSERT_TRUE(client.run.fake().answerFunction("getattendance", answer));
    client.run.step(500);
    EXPECT_EQ(texts("findReplacement"), std::vector<std::string>{"FIND A REPLACEMENT"});
    // Index 1 is Bo's second step. Its 11:40 AM shows that the time zone, too, was taken from the
    // answer.
    EXPECT_EQ(texts("agentStep")[1], "Checked in at 11:40 AM within 38 m");
    client.tapId("back", 1500);
    EXPECT_EQ(client.run.scene(), "showevents");
  }
}

}  // namespace

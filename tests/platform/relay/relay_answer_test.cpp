/*
 * Feeds JSON texts to the relay answer parser and checks which messages come out and in what
 * shape. Faults are treated at two levels: an unusable message is dropped or filled with defaults,
 * while a faulty outer object makes the whole answer empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/relay/relay_answer.hpp"

namespace {

TEST(RelayAnswerTest, ReadsMessagesWithTheirDataAndAlert) {
  const auto answer = relay::parseRelayAnswer(R"({"deviceToken":"t","next":17,"messages":[
      {"seq":17,"sentAt":"2025-06-01T18:00:00.000Z","deviceType":"ios","alert":"A new job has posted",
       "data":{"custom":"newjob","badge":1}},
      {"seq":12,"deviceType":"android","data":{"custom":"guardapprove"}},
      {"seq":13,"alert":7,"data":"text"}]})");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->next, 17u);
  ASSERT_EQ(answer->messages.size(), 3u);
  // Messages come out sorted by seq: 17, 12, 13 in the text become 12, 13, 17.
  EXPECT_EQ(answer->messages[0].seq, 12u);
  EXPECT_EQ(answer->messages[0].event.payload["custom"], "guardapprove");
  EXPECT_EQ(answer->messages[0].event.alertText, "");
  EXPECT_EQ(answer->messages[1].seq, 13u);
  // Data that is not an object turns into an empty object, so the message is still delivered.
  EXPECT_EQ(answer->messages[1].event.payload, nlohmann::json::object());
  EXPECT_EQ(answer->messages[2].event.type, port::PushEvent::Type::Remote);
  EXPECT_EQ(answer->messages[2].event.payload["badge"], 1);
  EXPECT_EQ(answer->messages[2].event.alertText, "A new job has posted");
}

TEST(RelayAnswerTest, DropsMessagesWithoutAUsableSeq) {
  const auto answer = relay::parseRelayAnswer(
      R"({"next":3,"messages":[{"data":{}},{"seq":-1},{"seq":"2"},{"seq":1.5},5,{"seq":3}]})");
  ASSERT_TRUE(answer);
  // Missing, negative, text and fractional seq values are dropped, as is the entry that is no
  // object; only seq 3 is left.
  ASSERT_EQ(answer->messages.size(), 1u);
  EXPECT_EQ(answer->messages[0].seq, 3u);
}

TEST(RelayAnswerTest, RefusesWhatIsNotARelayAnswer) {
  // Both "next" and "messages" must be present with the right type: a whole number that is not
  // negative, and an array. An empty answer alone is no error, but it still needs its "next".
  for (const std::string body : {"", "<html>", "[]", "{}", R"({"messages":[]})", R"({"next":1})",
                                 R"({"next":1,"messages":{}})", R"({"next":-2,"messages":[]})",
                                 R"({"next":"4","messages":[]})", R"({"error":"unauthorized"})"}) {
    EXPECT_FALSE(relay::parseRelayAnswer(body)) << body;
  }
  // A message whose data nests 200000 deep (it overflowed the stack once
  // copied into the event).
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_FALSE(relay::parseRelayAnswer(R"({"next":1,"messages":[{"seq":1,"data":{"x":)" + deep + "}}]}"));
}

}  // namespace

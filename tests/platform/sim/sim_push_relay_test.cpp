// The simulated device taking notifications from the backend's push relay,
// as it does when it drives the app against the local backend.

#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/sim_device.hpp"

namespace {

class Host final : public port::DeviceHost {
 public:
  void onFrame() override {}
  void onTouch(const port::RawTouch&) override {}
  void onLifecycle(port::LifecycleEvent) override {}
  void onPush(const port::PushEvent& event) override { events.push_back(event); }
  void onBack() override {}
  std::vector<port::PushEvent> events;
};

TEST(SimPushRelay, RegistrationMintsATokenAndRelayedMessagesArriveAsNotifications) {
  sim::SimDevice device;
  Host host;
  device.setHost(&host);
  device.push().useRelay(device.http(), "http://127.0.0.1:1337/relay");

  device.push().registerForNotifications();
  device.advance(1);
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0].type, port::PushEvent::Type::Registered);
  const std::string token = host.events[0].deviceToken;
  ASSERT_EQ(token.size(), 64u);

  // The first poll is pending: answer it with one message.
  const auto pending = device.simHttp().pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(device.simHttp().request(pending[0])->path, "/relay/" + token);
  device.simHttp().answerJson(
      pending[0], 200,
      {{"deviceToken", token},
       {"messages", {{{"seq", 7}, {"alert", "A new job has posted"}, {"data", {{"custom", "newjob"}}}}}},
       {"next", 7}});
  device.advance(1);
  ASSERT_EQ(host.events.size(), 2u);
  EXPECT_EQ(host.events[1].type, port::PushEvent::Type::Remote);
  EXPECT_EQ(host.events[1].payload["custom"], "newjob");
  EXPECT_EQ(host.events[1].alertText, "A new job has posted");

  // A second registration keeps the token and the one poll.
  device.push().registerForNotifications();
  device.advance(1100);
  EXPECT_EQ(host.events.back().deviceToken, token);
  EXPECT_EQ(device.simHttp().pending().size(), 1u);
  device.setHost(nullptr);
}

}  // namespace

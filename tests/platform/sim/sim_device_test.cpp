/*
 * Exercises the simulated device as a whole: settings, folders, event delivery, geocoder,
 * credentials and printer. Touches, lifecycle changes and pushes reach the host within the call
 * that makes them, whereas answers to registrations and geocoding wait until the virtual clock is
 * advanced. The tests therefore ask, check that nothing has come yet, advance the loop and compare
 * what was recorded.
 */
#include "platform/sim/sim_device.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.hpp"

namespace {

// Writes down what the device delivers.
struct RecordingHost final : port::DeviceHost {
  std::vector<std::string> log;
  int frames = 0;
  void onFrame() override { ++frames; }
  void onTouch(const port::RawTouch& t) override {
    // std::to_string writes a floating-point pixel with six decimals, so 10 is logged as
    // 10.000000.
    log.push_back("touch " + std::to_string(t.pixelX) + "," + std::to_string(t.pixelY));
  }
  void onLifecycle(port::LifecycleEvent e) override {
    log.push_back("lifecycle " + std::to_string(static_cast<int>(e)));
  }
  void onPush(const port::PushEvent& e) override {
    // The parts after the type are joined without separators and empty ones leave no trace: a
    // remote push with no token or error reads as its payload followed directly by the alert text.
    log.push_back("push " + std::to_string(static_cast<int>(e.type)) + " " + e.deviceToken +
                  e.error + (e.payload.is_null() ? "" : e.payload.dump()) + e.alertText);
  }
  void onBack() override { log.push_back("back"); }
};

TEST(SimDevice, StartsAsConfiguredAndChangesOnRequest) {
  sim::SimDevice device;
  EXPECT_EQ(device.info().platformName, "ios");
  EXPECT_FALSE(device.info().isSimulator);
  EXPECT_EQ(device.screen().width, 640);
  EXPECT_EQ(device.screen().height, 1136);
  EXPECT_EQ(device.calendar().zoneName(), "America/Los_Angeles");
  const port::DateFields start = device.calendar().localFields(
      static_cast<std::int64_t>(device.loop().wallClock()));
  // The fields after the time are weekday, day of the year and daylight saving. Weekdays count
  // from Sunday as 1, so Tuesday 5 January 2027 gives 3, 5 and false.
  EXPECT_EQ(start, (port::DateFields{2027, 1, 5, 12, 0, 0, 3, 5, false}));
  EXPECT_TRUE(device.launchArguments().is_object());

  device.setPlatformName("android");
  device.setSimulator(true);
  device.setScreen({1080, 1920});
  EXPECT_TRUE(device.setTimeZone("Europe/Berlin"));
  EXPECT_FALSE(device.setTimeZone("Nowhere/Special"));
  device.setLocalTime({2027, 7, 1, 9, 30, 0});
  device.setLaunchArguments({{"notification", {{"jobId", 7}}}});

  EXPECT_EQ(device.info().platformName, "android");
  EXPECT_TRUE(device.info().isSimulator);
  EXPECT_EQ(device.screen().width, 1080);
  // 1 July 2027 is a Thursday, hence 5. January to June have 181 days, which makes it day 182, and
  // Berlin is then on daylight saving time.
  EXPECT_EQ(device.calendar().localFields(static_cast<std::int64_t>(device.loop().wallClock())),
            (port::DateFields{2027, 7, 1, 9, 30, 0, 5, 182, true}));
  EXPECT_EQ(device.launchArguments()["notification"]["jobId"], 7);
}

TEST(SimDevice, OwnsAFreshRootUnlessToldToKeepIt) {
  std::filesystem::path root;
  {
    sim::SimDevice device;
    // Copied, because the path is checked after the device has been destroyed.
    root = device.root();
    for (const auto& folder : {device.directories().documents, device.directories().temporary,
                               device.directories().resources}) {
      EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
      EXPECT_EQ(folder.parent_path(), root);
    }
  }
  // A root that the device made for itself is removed along with it.
  EXPECT_FALSE(std::filesystem::exists(root));

  const testing_support::TempFolder given;
  const testing_support::TempFolder resources;
  {
    sim::SimConfig config;
    // A root named in the config stays on disk after the device is gone. Resources named
    // separately are used where they are and not looked for under the root.
    config.root = given / "device";
    config.resources = resources.path();
    sim::SimDevice device(config);
    EXPECT_EQ(device.directories().documents, given / "device" / "documents");
    EXPECT_EQ(device.directories().resources, resources.path());
  }
  EXPECT_TRUE(std::filesystem::is_directory(given / "device" / "documents"));
}

TEST(SimDevice, DeliversTheOutsideWorldAtOnceAndAnswersOnTheLoop) {
  sim::SimDevice device;
  RecordingHost host;
  device.setHost(&host);

  device.touch({port::RawTouch::Phase::Began, 1, 10, 20});
  device.deliver(port::LifecycleEvent::Suspend);
  device.deliverPush({{"jobId", 5}}, "New job");
  // All three were delivered with no advance of the clock in between.
  EXPECT_EQ(host.log.size(), 3u);

  device.push().registerForNotifications();
  device.advance(1000);
  EXPECT_EQ(host.log.size(), 3u);  // waits for the test's answer
  EXPECT_TRUE(device.push().answerRegistration("token-1"));
  // One request takes one answer, so by now there is nothing left to answer and the call returns
  // false.
  EXPECT_FALSE(device.push().answerRegistration("token-2"));
  // From here on a registration is answered with this token without the test stepping in.
  device.push().setAutoToken("auto");
  device.push().registerForNotifications();
  EXPECT_EQ(host.log.size(), 3u);
  // Advancing by 0 runs what is already queued without moving the clock: first the explicit
  // answer, then the automatic one.
  device.advance(0);
  EXPECT_EQ(host.log, (std::vector<std::string>{
                          "touch 10.000000,20.000000", "lifecycle 1",
                          "push 2 {\"jobId\":5}New job", "push 0 token-1", "push 0 auto"}));
  // The 1000 ms advance gave 60 frames; advance(0) delivered the answers but added no frame.
  EXPECT_EQ(host.frames, 60);

  device.push().setBadge(4);
  EXPECT_EQ(device.push().badge(), 4);

  // The host is declared after the device and so is destroyed before it; detaching leaves the
  // device no pointer to it. Events sent without a host are dropped, and the log stays at five
  // entries.
  device.setHost(nullptr);
  device.deliver(port::LifecycleEvent::Resume);
  device.advance(100);
  EXPECT_EQ(host.log.size(), 5u);
}

TEST(SimDevice, GeocodesFromCannedAnswersAfterADelay) {
  sim::SimDevice device;
  device.geocoder().setForward("1 Main St", {37.5, -122.25});
  port::PostalAddress address;
  address.city = "Oakland";
  device.geocoder().setReverse({37.8, -122.27}, address);
  device.geocoder().setDelay(50);

  std::vector<std::string> answers;
  device.geocoder().forward("1 Main St", [&](const port::ForwardGeocodeResult& r) {
    answers.push_back(r.error.empty() ? std::to_string(r.position.latitude) : r.error);
  });
  device.geocoder().forward("Atlantis", [&](const port::ForwardGeocodeResult& r) {
    answers.push_back(r.error);
  });
  // Differs from the canned latitude by 0.0000001 degrees and is still matched, so the lookup is
  // not an exact comparison.
  device.geocoder().reverse({37.8000001, -122.27}, [&](const port::ReverseGeocodeResult& r) {
    answers.push_back(r.address.city.value_or("?"));
  });
  // With a delay of 50 ms nothing has come at 49; at 50 all three answers arrive in the order they
  // were asked for.
  device.advance(49);
  EXPECT_TRUE(answers.empty());
  device.advance(1);
  EXPECT_EQ(answers, (std::vector<std::string>{"37.500000", "not found", "Oakland"}));
  // The address without a canned answer counts as a query too, while the reverse lookup does not.
  EXPECT_EQ(device.geocoder().forwardQueries().size(), 2u);
}

TEST(SimDevice, KeepsCredentialsAndPrintedLines) {
  sim::SimDevice device;
  port::CredentialStore& store = device.credentials();
  EXPECT_TRUE(store.store("session", "secret-1"));
  EXPECT_EQ(store.load("session"), "secret-1");
  // While refusing, a write returns false and leaves the earlier secret in place, which the load
  // below confirms.
  device.credentials().setRefusing(true);
  EXPECT_FALSE(store.store("session", "secret-2"));
  EXPECT_EQ(store.load("session"), "secret-1");
  device.credentials().setRefusing(false);
  EXPECT_TRUE(store.remove("session"));
  EXPECT_EQ(store.load("session"), std::nullopt);

  port::Printer& printer = device.printer();
  printer.print("one");
  printer.print("two");
  EXPECT_EQ(device.printer().printed(), (std::vector<std::string>{"one", "two"}));
}

}  // namespace

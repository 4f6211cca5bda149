// The desktop device's services: loop, calendar, text metrics, files,
// image sizes, settings.

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QFontInfo>
#include <QImage>

#include "desktop_fixture.hpp"
#include "platform/qt/services/desktop_position.hpp"
#include "platform/qt/window/font_book.hpp"
#include "platform/calendar/zone_calendar.hpp"
#include "platform/qt/services/local_calendar.hpp"
#include "platform/qt/qt_event_loop.hpp"
#include "platform/qt/media/qt_image_info.hpp"
#include "platform/qt/settings.hpp"

namespace desktop::testing {
namespace {

// Drives the desktop services one at a time. Those that need no window are built directly in their
// test, while text metrics, the badge in the title and the device's description use the device
// started by the Measuring fixture. Tasks and position readings answer later, from the event loop,
// so these tests collect the results in local variables and let processUntil() run Qt's events
// until they arrive.
TEST(QtEventLoopTest, RunsDueTasksInOrderAndSkipsCancelled) {
  QtEventLoop loop;
  std::vector<int> ran;
  const port::Millis now = loop.uptimeMs();
  // Posted first but due last: the order follows the due time, and the two tasks due at +10 keep
  // the order of their posting.
  loop.postAt(now + 30, [&] { ran.push_back(3); });
  loop.postAt(now + 10, [&] { ran.push_back(1); });
  loop.postAt(now + 10, [&] { ran.push_back(2); });
  // Due before the task at +30, so if the cancel failed, 99 would come ahead of 3 in the list.
  const port::TaskId dropped = loop.postAt(now + 20, [&] { ran.push_back(99); });
  loop.cancel(dropped);
  loop.cancel(12345);  // unknown: ignored
  ASSERT_TRUE(processUntil([&] { return ran.size() == 3; }));
  EXPECT_EQ(ran, (std::vector{1, 2, 3}));
  EXPECT_GE(loop.uptimeMs(), now + 30);
  EXPECT_EQ(loop.pending(), 0u);
}

TEST(QtEventLoopTest, PostsFromOtherThreadsRunOnTheAppThread) {
  QtEventLoop loop;
  std::atomic<int> count{0};
  // A plain bool is enough while the tasks run on one thread; it is written before the atomic
  // count goes up, so a count of 100 also makes the last write visible.
  bool onAppThread = true;
  const auto app = std::this_thread::get_id();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i) {
        loop.post([&] {
          onAppThread = onAppThread && std::this_thread::get_id() == app;
          ++count;
        });
      }
    });
  }
  // Joined before the first assertion that can leave the test, since destroying a joinable
  // std::thread ends the process. By then all 4 x 25 posts are made.
  for (auto& thread : threads) thread.join();
  ASSERT_TRUE(processUntil([&] { return count == 100; }));
  EXPECT_TRUE(onAppThread);
}

TEST(QtEventLoopTest, WallClockIsTheSystemClock) {
  QtEventLoop loop;
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(loop.wallClock(), now, 1.0);
}

TEST(QtEventLoopTest, APinnedWallClockStartsThereAndRunsOnInRealTime) {
  QtEventLoop loop;
  const double pin = 1830324600;  // 2027-12-31 23:30 in Los Angeles
  loop.pinWallClock(pin);
  const double first = loop.wallClock();
  EXPECT_GE(first, pin);
  EXPECT_LT(first, pin + 1.0);
  const port::Millis start = loop.uptimeMs();
  bool ran = false;
  loop.postAt(start + 50, [&] { ran = true; });
  ASSERT_TRUE(processUntil([&] { return ran; }));
  // The task was due 50 ms on; 5 ms of slack covers small differences between the wall clock and
  // the uptime.
  EXPECT_GE(loop.wallClock() - first, 0.045);
}

TEST(DesktopSettingsTest, TheClockIsReadInTheGivenZoneOrByItsOwnOffset) {
  std::string error;
  // 16:30 in Tokyo (UTC+9) is 07:30 UTC, the same instant as 23:30 the evening before at -08:00,
  // so both forms must give 1830324600.
  Settings tokyo = parseSettings({"guardapp", "--time-zone=Asia/Tokyo", "--clock=2028-01-01T16:30"}, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(tokyo.timeZone, "Asia/Tokyo");
  EXPECT_EQ(tokyo.clockStart, 1830324600);
  // An offset in the time fixes the instant but does not choose a zone.
  Settings offset = parseSettings({"guardapp", "--clock=2027-12-31T23:30:00-08:00"}, &error);
  EXPECT_EQ(offset.clockStart, 1830324600);
  EXPECT_EQ(offset.timeZone, "");
  EXPECT_FALSE(parseSettings({"guardapp"}, &error).clockStart.has_value());
}

TEST(DesktopPositionTest, AGivenPositionAnswersLaterOnTheAppThread) {
  QtEventLoop loop;
  DesktopPosition position(loop, port::PositionFix{34.0537, -118.2428, 15});
  std::optional<port::PositionReading> got;
  position.readOnce(5000, [&](const port::PositionReading& reading) { got = reading; });
  EXPECT_FALSE(got);  // never inside the call
  ASSERT_TRUE(processUntil([&] { return got.has_value(); }));
  ASSERT_TRUE(got->ok());
  EXPECT_EQ(got->fix.latitude, 34.0537);
  EXPECT_EQ(got->fix.accuracyMetres, 15);
}

TEST(DesktopPositionTest, TheSystemsServiceAnswersOnceWithinTheLimit) {
  // A fix where the machine has a positioning service, else why not; never
  // a wait past the limit, and one answer to each reading.
  QtEventLoop loop;
  // Without a given fix the reading is left to the system's service.
  DesktopPosition position(loop, std::nullopt);
  int answers = 0;
  std::optional<port::PositionReading> got;
  // The second reading starts without waiting for the first, so each callback has to be answered
  // separately.
  for (int i = 0; i < 2; ++i) {
    position.readOnce(1500, [&](const port::PositionReading& reading) {
      ++answers;
      got = reading;
    });
  }
  ASSERT_TRUE(processUntil([&] { return answers == 2; }, 6000));
  ASSERT_TRUE(got);
  // A failed reading is a valid answer, so the test also passes on a machine without positioning;
  // only a real fix has its accuracy checked.
  if (got->ok()) {
    EXPECT_GT(got->fix.accuracyMetres, 0);
  }
}

TEST(LocalCalendarTest, FollowsTheMachinesZone) {
  // A null array means TZ was unset, which differs from set but empty; the two are restored
  // differently below.
  const QByteArray saved = qgetenv("TZ");
  qputenv("TZ", "America/Los_Angeles");
  const zones::ZoneCalendar calendar(systemZoneName());
  // Restored before the first expectation, so later tests see the machine's own zone; the calendar
  // must keep the one it was built with.
  if (saved.isNull()) {
    qunsetenv("TZ");
  } else {
    qputenv("TZ", saved);
  }
  EXPECT_EQ(calendar.zoneName(), "America/Los_Angeles");
  const std::int64_t july = 1751371200;  // 2025-07-01 12:00 UTC
  // Daylight time in July is UTC-7, so 12:00 UTC reads as 5:00 local time.
  EXPECT_EQ(calendar.utcOffsetSeconds(july), -7 * 3600);
  const port::DateFields f = calendar.localFields(july);
  EXPECT_EQ(f.hour, 5);
  EXPECT_TRUE(f.isDst);
  EXPECT_EQ(calendar.fromLocalFields(f), july);
  port::DateFields rolled = f;
  rolled.day = 31;  // 31 June is 1 July
  rolled.month = 6;
  EXPECT_EQ(calendar.fromLocalFields(rolled), july);
}

// Gives each test a started device with a 320 x 480 window, also where no text is measured.
class Measuring : public DesktopTest {
 protected:
  void SetUp() override { start(320, 480); }
};

TEST_F(Measuring, SizesScaleWithTheFontAndWrapAtTheWidth) {
  const port::TextMeasurer& m = device_->textMeasurer();
  // A last argument of 0 sets no wrapping width.
  const port::Size small = m.measure("Roboto-Thin", 10, "Security agent", 0);
  const port::Size large = m.measure("Roboto-Thin", 20, "Security agent", 0);
  EXPECT_GT(small.width, 0);
  EXPECT_NEAR(large.width, 2 * small.width, 0.05 * large.width);
  EXPECT_NEAR(large.height, 2 * small.height, 0.05 * large.height);

  // A newline breaks the line even without a width, and the longer word alone is narrower than the
  // whole text.
  const port::Size twoLines = m.measure("Roboto-Thin", 10, "Security\nagent", 0);
  EXPECT_NEAR(twoLines.height, 2 * small.height, 0.01);
  EXPECT_LT(twoLines.width, small.width);

  const port::Size wrapped = m.measure("Roboto-Thin", 10, "one two three four five six", 40);
  // The wrapped width is the given limit, not the length of the longest line.
  EXPECT_EQ(wrapped.width, 40);
  EXPECT_GE(wrapped.height, 3 * small.height - 0.01);
  EXPECT_EQ(m.measure("Roboto-Thin", 10, "", 0).width, 0);
}

TEST(FontBookTest, AppFontsComeFromTheirFiles) {
  FontBook fonts("/nonexistent");
  // QFontInfo describes the font Qt actually matched, so a substitute for a missing Roboto shows
  // in the family name.
  const QFontInfo thin(fonts.font("Roboto-Thin"));
  if (!thin.family().contains(QStringLiteral("Roboto"))) {
    GTEST_SKIP() << "fonts-roboto is not installed (tools/install-qt-deps.sh)";
  }
  // Thin is 100 and Light 300 on Qt's scale, so a regular face at 400 would fail here.
  EXPECT_LT(thin.weight(), QFont::Light);
  const QFontInfo futura(fonts.font("FuturaLT"));
  EXPECT_NE(futura.family(), thin.family());
}

TEST(QtImageInfoTest, ReadsSizesAndRejectsWhatIsNoPicture) {
  const auto dir = std::filesystem::temp_directory_path() / "desktop-image-info";
  std::filesystem::create_directories(dir);
  QImage picture(7, 5, QImage::Format_RGB32);
  picture.fill(Qt::white);
  ASSERT_TRUE(picture.save(QString::fromStdString((dir / "a.png").string())));
  { std::ofstream(dir / "b.png") << "not a picture"; }
  QtImageInfo info;
  EXPECT_EQ(info.pixelSize(dir / "a.png"), (port::PixelSize{7, 5}));
  // Text under a .png name and a missing file give the same answer: no size.
  EXPECT_EQ(info.pixelSize(dir / "b.png"), std::nullopt);
  EXPECT_EQ(info.pixelSize(dir / "missing.png"), std::nullopt);
  std::filesystem::remove_all(dir);
}

TEST(SettingsTest, CommandLineSetsTheDevice) {
  std::string error;
  const Settings s = parseSettings({"app", "--window-size=414x896", "--resources=/r",
                                    "--simulator=1", "--push-payload={\"jobId\":7}"},
                                   &error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(s.windowWidth, 414);
  EXPECT_EQ(s.windowHeight, 896);
  EXPECT_EQ(s.resources, "/r");
  EXPECT_TRUE(s.isSimulator);
  // The payload's JSON is parsed and placed under "notification" in the launch arguments.
  EXPECT_EQ(s.launchArguments["notification"]["jobId"], 7);

  // A size that cannot be read sets the error and leaves the window at 375 x 667.
  const Settings bad = parseSettings({"app", "--window-size=big"}, &error);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(bad.windowWidth, 375);
  EXPECT_EQ(bad.windowHeight, 667);
}

TEST_F(Measuring, TheWindowsTitleCarriesTheBadgeUntilItIsReset) {
  EXPECT_EQ(device_->window().windowTitle().toStdString(), "Orvik Security");
  device_->push().setBadge(3);
  EXPECT_EQ(device_->push().badge(), 3);
  EXPECT_EQ(device_->window().windowTitle().toStdString(), "Orvik Security (3)");
  device_->push().setBadge(0);
  EXPECT_EQ(device_->window().windowTitle().toStdString(), "Orvik Security");
}

TEST_F(Measuring, DeviceDescribesItself) {
  EXPECT_EQ(device_->info().platformName, "linux");
  EXPECT_FALSE(device_->info().architecture.empty());
  // The screen is measured in physical pixels: at a ratio of 2, the 320 wide window gives 640.
  EXPECT_EQ(device_->screen().width, 320 * device_->window().devicePixelRatio());
  EXPECT_TRUE(std::filesystem::is_directory(device_->directories().documents));
  EXPECT_TRUE(std::filesystem::is_directory(device_->directories().temporary));
}

}  // namespace
}  // namespace desktop::testing

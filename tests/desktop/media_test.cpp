// Video and map controls.

#include <vector>

#include <QMediaPlayer>

#include "desktop_fixture.hpp"
#include "platform/qt/maps/map_widget.hpp"

namespace desktop::testing {
namespace {

class Media : public DesktopTest {
 protected:
  void SetUp() override { start(320, 480); }
};

// Expects a failure event with or without a multimedia backend. Without one, the test checks the
// event and then reports itself as skipped.
TEST_F(Media, VideoOfAMissingFileFails) {
  auto video = runtime_->display().newVideo(160, 120, 300, 200, &runtime_->sceneLayer());
  std::vector<port::VideoEvent> events;
  // Set before load, so that a failure reported during the call is not missed.
  video->control().setListener([&](const port::VideoEvent& e) { events.push_back(e); });
  video->control().load(temp() / "missing.mp4");
  if (!QMediaPlayer().isAvailable()) {
    // Without a backend the failure says so.
    ASSERT_TRUE(processUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events.front().phase, port::VideoEvent::Phase::Failed);
    GTEST_SKIP() << "no multimedia backend: video playback not tried";
  }
  ASSERT_TRUE(processUntil([&] { return !events.empty(); }, 10000));
  // The failure has to be the first event: no other phase may be reported before it for a file
  // that does not exist.
  EXPECT_EQ(events.front().phase, port::VideoEvent::Phase::Failed);
  EXPECT_FALSE(events.front().errorMessage.empty());
}

// In a 200 by 200 widget the centre's place falls at 100,100. A place due east keeps the same y,
// and one to the north gets a smaller y because widget coordinates grow downwards.
TEST(MapWidgetTest, MarkersStandWhereTheyAreFromTheCentre) {
  MapWidget map;
  map.resize(200, 200);
  map.setCenter(34.05, -118.25);
  const QPointF centre = map.toWidget(34.05, -118.25);
  EXPECT_NEAR(centre.x(), 100, 1e-6);
  EXPECT_NEAR(centre.y(), 100, 1e-6);
  const QPointF east = map.toWidget(34.05, -118.24);
  const QPointF north = map.toWidget(34.06, -118.25);
  EXPECT_GT(east.x(), 100);
  EXPECT_NEAR(east.y(), 100, 1e-6);
  EXPECT_LT(north.y(), 100);
  // At zoom 15 a hundredth of a degree of longitude is about 233 pixels.
  EXPECT_NEAR(east.x() - 100, 256.0 * 32768 * 0.01 / 360, 0.5);

  map.addMarker({34.05, -118.24, "Venue", ""});
  EXPECT_EQ(map.markers().size(), 1u);
  map.removeAllMarkers();
  EXPECT_TRUE(map.markers().empty());
}

}  // namespace
}  // namespace desktop::testing

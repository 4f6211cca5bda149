// The runtime on the simulated device, the content mapping, the display
// factory and the small port helpers.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/port/http.hpp"
#include "platform/sim/jpeg_file.hpp"
#include "platform/sim/sim_device.hpp"

namespace engine {
namespace {

TEST(ContentMapping, SameShapeScalesWhole) {
  const ContentMapping mapping{{320, 568}, {640, 1136}};
  EXPECT_EQ(mapping.pixelsPerUnit(), 2);
  EXPECT_EQ(mapping.screenOrigin(), (port::Point{0, 0}));
  EXPECT_EQ(mapping.pixelToContent(640, 1136), (port::Point{320, 568}));
  EXPECT_EQ(mapping.contentToPixel({160, 284}), (port::Point{320, 568}));
}

TEST(ContentMapping, ATallerScreenShowsMoreAboveAndBelow) {
  // The scale is the smaller of the two ratios, 640 / 320 = 2 against 1136 / 480 = 2.37, so that
  // the whole content fits. The screen is then 1136 / 2 = 568 units tall, 88 more than the
  // content, and half of that lies above it: the top edge is at y -44.
  const ContentMapping mapping{{320, 480}, {640, 1136}};
  EXPECT_EQ(mapping.pixelsPerUnit(), 2);
  EXPECT_EQ(mapping.screenOrigin(), (port::Point{0, -44}));
  EXPECT_EQ(mapping.pixelToContent(0, 0), (port::Point{0, -44}));
  EXPECT_EQ(mapping.pixelToContent(320, 568), (port::Point{160, 240}));  // the centres meet
}

TEST(ContentMapping, AWiderScreenShowsMoreOnTheSides) {
  // Here the height decides: 1024 / 480 = 2.13 is less than 768 / 320 = 2.4. The screen is 360
  // units wide at that scale, which leaves 20 units on either side of the 320. The ratio has no
  // exact binary form, hence the tolerances below.
  const ContentMapping mapping{{320, 480}, {768, 1024}};
  EXPECT_DOUBLE_EQ(mapping.pixelsPerUnit(), 1024.0 / 480);
  const port::Point origin = mapping.screenOrigin();
  EXPECT_NEAR(origin.x, -20, 1e-9);
  EXPECT_NEAR(origin.y, 0, 1e-9);
  const port::Point centre = mapping.pixelToContent(384, 512);
  EXPECT_NEAR(centre.x, 160, 1e-9);
  EXPECT_NEAR(centre.y, 240, 1e-9);
  // The margin counts on the way back too: content x 0 lies 20 units in from the left edge, so it
  // lands at 20 * 2.13 = 42.67 pixels, not at 0.
  const port::Point back = mapping.contentToPixel({0, 480});
  EXPECT_NEAR(back.x, 20 * 1024.0 / 480, 1e-9);
  EXPECT_NEAR(back.y, 1024, 1e-9);

  // 360 x 480 content has the iPad's own shape: no margin at all.
  const ContentMapping same{{360, 480}, {768, 1024}};
  EXPECT_NEAR(same.screenOrigin().x, 0, 1e-9);
}

TEST(HttpResponse, HeadersAreFoundWithoutRegardToCase) {
  port::HttpResponse response;
  // Two names that differ only in case: the lookup gives the first in list order, so X-COUNT
  // yields 1 and not 2. An absent header gives nullopt, which callers can tell from an empty
  // value.
  response.headers = {{"Content-Type", "text/plain"}, {"X-Count", "1"}, {"x-count", "2"}};
  EXPECT_EQ(response.header("content-type"), "text/plain");
  EXPECT_EQ(response.header("X-COUNT"), "1");
  EXPECT_EQ(response.header("Content-Length"), std::nullopt);
}

// A runtime with 320 x 480 content on a simulated 640 x 1136 screen: 2 pixels a unit and 44 units
// of margin above and below. The device is declared first and so destroyed last, because the
// runtime is its host and takes itself off when it ends.
class RuntimeTest : public ::testing::Test {
 protected:
  static sim::SimConfig onScreen(port::ScreenPixels screen) {
    sim::SimConfig config;
    config.screen = screen;
    return config;
  }

  sim::SimDevice device{onScreen({640, 1136})};
  std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(device, port::Size{320, 480});
};

TEST_F(RuntimeTest, HostsTheDeviceAndBuildsTheStage) {
  EXPECT_EQ(device.host(), runtime.get());
  EXPECT_EQ(runtime->stage().contentSize(), (port::Size{320, 480}));
  EXPECT_EQ(runtime->stage().mapping().screen.height, 1136);
  EXPECT_EQ(runtime->sceneLayer().parent(), &runtime->stage());
  EXPECT_EQ(runtime->sceneLayer().stage(), &runtime->stage());
  runtime.reset();
  EXPECT_EQ(device.host(), nullptr);
}

TEST_F(RuntimeTest, TouchesArriveInContentUnitsWithTheirStart) {
  auto rect = runtime->display().newRect(100, 100, 50, 50, &runtime->stage());
  std::vector<TouchEvent> seen;
  rect->setTouchListener([&](const TouchEvent& e) {
    seen.push_back(e);
    // Without the focus the later phases would be lost to the rect: it covers 75 to 125 on both
    // axes, and the finger moves on to (200, 200).
    if (e.phase == TouchPhase::Began) runtime->stage().setFocus(e.id, e.target);
    return true;
  });
  device.advance(1234);
  using Phase = port::RawTouch::Phase;
  device.touch({Phase::Began, 5, 200, 288});  // content (100, 100): 44 units of margin above
  device.touch({Phase::Moved, 5, 400, 488});
  device.touch({Phase::Ended, 5, 400, 488});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].x, 100);
  EXPECT_EQ(seen[0].y, 100);
  EXPECT_EQ(seen[0].time, 1234);
  EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
  EXPECT_EQ(seen[2].x, 200);
  EXPECT_EQ(seen[2].y, 200);
  EXPECT_EQ(seen[2].xStart, 100);
  EXPECT_EQ(seen[2].yStart, 100);
  EXPECT_EQ(seen[2].id, 5);
}

TEST_F(RuntimeTest, AFrameAdvancesTransitionsThenTheStageThenListeners) {
  auto rect = runtime->display().newRect(0, 0, 10, 10, &runtime->sceneLayer());
  TransitionOptions options;
  // From 0 to 100 over 100 ms, so x in whole units reads as the milliseconds elapsed. A listener
  // that ran before the transitions would see the previous frame's x.
  options.time = 100;
  runtime->transitions().to(rect, {{Prop::X, 100}}, options);

  std::vector<std::string> log;
  int second = 0;
  const int first = runtime->addFrameListener([&] {
    log.push_back("first x=" + std::to_string(static_cast<int>(rect->x())));
    runtime->removeFrameListener(second);  // not called in this frame any more
    // Each call adds one more listener, which must not run until the next frame: frame 1 logs
    // none, frame 2 one, frame 3 two. The removal above is repeated in frames 2 and 3 with an id
    // that is already gone.
    runtime->addFrameListener([&] { log.push_back("added"); });
  });
  second = runtime->addFrameListener([&] { log.push_back("second"); });

  device.advance(50);  // the device's third frame pulse falls at 50 ms
  ASSERT_EQ(device.loop().frameCount(), 3u);
  EXPECT_EQ(log, (std::vector<std::string>{"first x=16", "first x=33", "added", "first x=50", "added", "added"}));
  EXPECT_EQ(runtime->stage().time(), 50);
  runtime->removeFrameListener(first);
  log.clear();
  // The listener added in frame 3 has its first turn here, which makes three; none is added now
  // that the first listener is gone.
  device.advance(17);
  EXPECT_EQ(log, (std::vector<std::string>{"added", "added", "added"}));
}

TEST_F(RuntimeTest, TimersRunOnTheDeviceLoop) {
  int calls = 0;
  runtime->timers().every(100, [&] { ++calls; });
  device.advance(350);
  EXPECT_EQ(calls, 3);
  runtime.reset();  // cancels what is left
  EXPECT_EQ(device.loop().pendingCount(), 0u);
}

TEST_F(RuntimeTest, LifecycleAndPushGoToTheirListeners) {
  device.host()->onLifecycle(port::LifecycleEvent::Suspend);  // no listener yet: fine
  std::vector<port::LifecycleEvent> events;
  std::string token;
  runtime->setLifecycleListener([&](port::LifecycleEvent e) { events.push_back(e); });
  runtime->setPushListener([&](const port::PushEvent& e) { token = e.deviceToken; });
  device.host()->onLifecycle(port::LifecycleEvent::Resume);
  port::PushEvent push;
  push.type = port::PushEvent::Type::Registered;
  push.deviceToken = "abc";
  device.host()->onPush(push);
  EXPECT_EQ(events, std::vector<port::LifecycleEvent>{port::LifecycleEvent::Resume});
  EXPECT_EQ(token, "abc");
}

TEST_F(RuntimeTest, NativeControlsHideWhenTheRuntimeGoes) {
  auto field = runtime->display().newTextField(160, 100, 200, 30, &runtime->sceneLayer());
  ASSERT_NE(field, nullptr);
  auto& control = dynamic_cast<sim::SimTextField&>(field->control());
  // The placement is given by its edges in content units, not pixels: 160 - 100 = 60 to 260 across
  // and 100 - 15 = 85 to 115 down.
  EXPECT_EQ(control.placement(), (port::NativePlacement{{60, 85, 260, 115}, 1, true}));
  runtime.reset();
  EXPECT_FALSE(control.placement().visible);
}

// A shown modal layer drawn above a native control hides it; one drawn
// below it, elsewhere on the screen, hidden or transparent does not.
TEST_F(RuntimeTest, NativeControlsHideWhileAModalLayerCoversThem) {
  Group& layer = runtime->sceneLayer();
  auto field = runtime->display().newTextField(160, 100, 200, 30, &layer);
  auto& control = dynamic_cast<sim::SimTextField&>(field->control());
  auto shade = runtime->display().newRect(160, 240, 320, 480, &layer);
  // The cover check runs as part of a frame, so a change to a layer shows on the control after the
  // next one.
  const auto frame = [&] { runtime->onFrame(); };
  frame();
  EXPECT_TRUE(control.isShown()) << "an ordinary rect covers nothing";

  shade->setModal(true);
  frame();
  EXPECT_FALSE(control.isShown()) << "under the shade";
  shade->setAlpha(0);
  frame();
  EXPECT_TRUE(control.isShown()) << "a transparent layer is not drawn";
  // Back above zero first, so that being hidden is the one reason left for the control to show.
  shade->setAlpha(0.5);
  shade->setVisible(false);
  frame();
  EXPECT_TRUE(control.isShown()) << "a hidden layer is not drawn";
  shade->setVisible(true);
  shade->setPosition(160, 400);
  shade->setSize(320, 100);
  frame();
  EXPECT_TRUE(control.isShown()) << "a layer beside the control";
  shade->setPosition(160, 240);
  shade->setSize(320, 480);
  shade->toBack();
  frame();
  EXPECT_TRUE(control.isShown()) << "a layer below the control";

  // A control of the pop-up itself stands above its own shade.
  auto popup = runtime->display().newGroup(&layer);
  popup->setModal(true);
  // The parent keeps the rect, so the returned pointer may be dropped. This rect is what covers
  // the first control: the field in the pop-up spans 185 to 215 and doesn't reach 85 to 115.
  runtime->display().newRect(160, 240, 320, 480, popup.get());
  auto inPopup = runtime->display().newTextField(160, 200, 200, 30, popup.get());
  auto& popupControl = dynamic_cast<sim::SimTextField&>(inPopup->control());
  frame();
  EXPECT_FALSE(control.isShown());
  EXPECT_TRUE(popupControl.isShown());
  popup->setVisible(false);
  frame();
  EXPECT_TRUE(control.isShown()) << "back once the pop-up goes";
}

TEST_F(RuntimeTest, TheDisplayMakesObjectsIntoTheirParent) {
  const Display& display = runtime->display();
  Group& layer = runtime->sceneLayer();

  const std::filesystem::path resources = device.directories().resources;
  EXPECT_EQ(display.resource("pics/a.png"), resources / "pics/a.png");
  EXPECT_EQ(display.resource("/abs/b.png"), std::filesystem::path("/abs/b.png"));

  auto group = display.newGroup(&layer);
  EXPECT_EQ(group->parent(), &layer);
  EXPECT_EQ(display.newGroup()->parent(), nullptr);
  auto container = display.newContainer(30, 40, group.get());
  EXPECT_EQ(container->size(), (port::Size{30, 40}));
  EXPECT_EQ(container->parent(), group.get());

  auto rect = display.newRect(10, 20, 30, 40);
  // The position is the centre: 10 - 15 = -5 to 25 across, 20 - 20 = 0 to 40 down.
  EXPECT_EQ(rect->contentBounds(), (port::Rect{-5, 0, 25, 40}));

  // The size comes from the caller here, while newImage below takes it from the file and returns
  // null when there is none, so its result needs a check.
  auto picture = display.newImageRect("pics/a.png", 50, 60, &layer);
  EXPECT_EQ(picture->fill().file, resources / "pics/a.png");
  EXPECT_EQ(picture->size(), (port::Size{50, 60}));
  EXPECT_EQ(picture->x(), 0);

  std::filesystem::create_directories(resources / "pics");
  ASSERT_TRUE(sim::writeJpeg(resources / "pics/b.jpg", 64, 32));
  auto natural = display.newImage("pics/b.jpg");
  ASSERT_NE(natural, nullptr);
  EXPECT_EQ(natural->size(), (port::Size{64, 32}));
  EXPECT_EQ(display.newImage("missing.png"), nullptr);

  auto sheet = std::make_shared<ImageSheet>(
      "s.png", std::vector<ImageSheet::Frame>{{"one", 0, 0, 12, 8}}, 12, 8);
  // Frames count from 1, so index 1 is the first entry.
  auto frame = display.newFrame(sheet, 1, &layer);
  EXPECT_EQ(frame->size(), (port::Size{12, 8}));
  EXPECT_EQ(frame->fill().name(), "one");
  auto sprite = display.newSprite(sheet, {{"s", 1, 1, 100, 0}}, &layer);
  EXPECT_EQ(sprite->stage(), &runtime->stage());

  TextStyle style;
  style.fontSize = 10;
  auto text = display.newText("hello", style, &layer);
  EXPECT_EQ(text->size(), (port::Size{25, 12}));

  auto box = display.newTextBox(1, 2, 3, 4, &layer);
  EXPECT_EQ(box->kind(), std::string("textbox"));
  EXPECT_EQ(box->x(), 1);
  EXPECT_EQ(box->y(), 2);
  EXPECT_EQ(box->size(), (port::Size{3, 4}));
  EXPECT_EQ(display.newWebView(0, 0, 1, 1)->kind(), std::string("webview"));
  EXPECT_EQ(display.newVideo(0, 0, 1, 1)->kind(), std::string("video"));
  EXPECT_EQ(display.newMapView(0, 0, 1, 1, &layer)->kind(), std::string("map"));
  device.nativeUi().setMapsAvailable(false);
  EXPECT_EQ(display.newMapView(0, 0, 1, 1, &layer), nullptr);  // a device without maps
}

}  // namespace
}  // namespace engine

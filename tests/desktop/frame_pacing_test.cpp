// A still screen costs nothing: the window's frame pulse runs while
// something moves and stops when all is still, and what the app does later
// (a timer, a network answer, a transition with a delay) starts it again.

#include <QTest>

#include "desktop_fixture.hpp"

namespace desktop::testing {
namespace {

class FramePacing : public DesktopTest {
 protected:
  void SetUp() override {
    start(320, 480);
    box_ = runtime_->display().newRect(100, 100, 40, 40, &runtime_->sceneLayer());
    device_->window().setFramesRunning(true);  // as the app runs, on the window's own timer
  }
  bool stopsSoon() {
    return processUntil([&] { return !device_->window().framesRunning(); }, 1000);
  }

  engine::RectPtr box_;
};

TEST_F(FramePacing, AStillScreenGetsNoFrames) {
  ASSERT_TRUE(stopsSoon());
  // Nothing moves for a while: no frame starts by itself.
  QTest::qWait(300);
  EXPECT_FALSE(device_->window().framesRunning());
}

TEST_F(FramePacing, AFrameListenerKeepsTheFramesComing) {
  ASSERT_TRUE(stopsSoon());
  int frames = 0;
  device_->loop().post([&] { runtime_->addFrameListener([&] { ++frames; }); });
  processUntil([] { return false; }, 300);
  EXPECT_TRUE(device_->window().framesRunning());
  EXPECT_GT(frames, 5);
}

TEST_F(FramePacing, ATransitionStartedByTheAppRunsToItsEndThroughItsDelay) {
  ASSERT_TRUE(stopsSoon());
  // Started from a task of the app's loop, as a timer or an answer would.
  bool done = false;
  device_->loop().post([&] {
    runtime_->transitions().to(box_, {{engine::Prop::X, 200}},
                               {.time = 150, .delay = 200, .onComplete = [&] { done = true; }});
  });
  ASSERT_TRUE(processUntil([&] { return done; }, 3000)) << "the transition never ended";
  EXPECT_DOUBLE_EQ(box_->x(), 200);
  EXPECT_TRUE(stopsSoon());
}

TEST_F(FramePacing, AClickWakesTheFramesForWhatItChanges) {
  ASSERT_TRUE(stopsSoon());
  box_->setTouchListener([&](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Ended) box_->setFillColor({1, 0, 0, 1});
    return true;
  });
  QTest::mouseClick(&device_->window(), Qt::LeftButton, {}, toWidget({100, 100}));
  EXPECT_TRUE(device_->window().framesRunning());
  ASSERT_TRUE(stopsSoon());
  const QImage shot = device_->window().grab().toImage();
  const QPoint at = toWidget({100, 100}) * shot.devicePixelRatio();
  EXPECT_GT(QColor(shot.pixel(at)).red(), 200);
}

}  // namespace
}  // namespace desktop::testing

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/qxlibs/kit_fixture.hpp"

namespace {

using qx_testing::KitTest;
using qx_testing::TapCounter;

// Screen "a" counts taps; "b" and "c" are plain screens that log their phases.
struct CurtainTest : KitTest {
  TapCounter a{h};
  testing_support::SceneScript b;
  testing_support::SceneScript c;

  CurtainTest() {
    h.addScene("a", a.script);
    h.addScene("b", b);
    h.addScene("c", c);
    h.scenes().gotoScene("a");
    kit.Init();
  }

  // A tap in the middle of the screen; true when screen "a" got it.
  bool tapReachesScreen() {
    const int before = a.taps;
    h.driver().tapAt({160, 284});
    return a.taps > before;
  }
};

TEST_F(CurtainTest, StartsOpaqueAndFadesInLinearlyThenLetsTouchesThrough) {
  EXPECT_EQ(kit.curtainAlpha(), 1);
  EXPECT_FALSE(tapReachesScreen());

  int done = 0;
  kit.FadeIn(400, [&] { ++done; });
  h.advance(200);
  EXPECT_NEAR(kit.curtainAlpha(), 0.5, 0.05);
  EXPECT_FALSE(tapReachesScreen());
  EXPECT_EQ(done, 0);

  h.advance(220);
  EXPECT_EQ(kit.curtainAlpha(), 0);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(tapReachesScreen());

  // Fading in again starts from black.
  kit.FadeIn(400);
  EXPECT_EQ(kit.curtainAlpha(), 1);
  EXPECT_FALSE(tapReachesScreen());
}

TEST_F(CurtainTest, FadeOutChangesScreenOnlyAtTheEnd) {
  kit.FadeIn(0);
  h.advance(20);

  kit.FadeOut(400, "b");
  EXPECT_EQ(kit.curtain()->pendingTarget(), "b");
  h.advance(200);
  EXPECT_NEAR(kit.curtainAlpha(), 0.5, 0.05);
  EXPECT_FALSE(tapReachesScreen());
  EXPECT_EQ(h.driver().sceneName(), "a");

  h.advance(220);
  EXPECT_EQ(kit.curtainAlpha(), 1);
  EXPECT_EQ(h.driver().sceneName(), "b");
  EXPECT_EQ(kit.curtain()->pendingTarget(), "");
}

TEST_F(CurtainTest, SecondFadeOutReplacesTheTargetAndChangesOnce) {
  kit.FadeIn(0);
  h.advance(20);

  kit.FadeOut(400, "b");
  h.advance(200);
  const double halfway = kit.curtainAlpha();
  kit.FadeOut(400, "c");
  // Past the end of the first fade: from where it stood, towards opaque in
  // the new time, and no change yet.
  h.advance(300);
  EXPECT_NEAR(kit.curtainAlpha(), halfway + (1 - halfway) * 3 / 4, 0.05);
  EXPECT_EQ(h.driver().sceneName(), "a");

  h.advance(1000);
  EXPECT_EQ(h.driver().sceneName(), "c");
  EXPECT_TRUE(b.log->empty());
  EXPECT_EQ(*c.log, (std::vector<std::string>{"create", "show will", "show did"}));
}

TEST_F(CurtainTest, FadeInDuringFadeOutDropsTheChange) {
  kit.FadeIn(0);
  h.advance(20);

  kit.FadeOut(400, "b");
  h.advance(100);
  int done = 0;
  kit.FadeIn(400, [&] { ++done; });
  h.advance(1000);
  EXPECT_EQ(h.driver().sceneName(), "a");
  EXPECT_TRUE(b.log->empty());
  EXPECT_EQ(kit.curtainAlpha(), 0);
  EXPECT_EQ(done, 1);
}

TEST_F(CurtainTest, FadeOutLocalClosesAndCallsBackWithoutChangingScreen) {
  kit.FadeIn(0);
  h.advance(20);

  int done = 0;
  kit.FadeOutLocal(400, [&] { ++done; });
  h.advance(200);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(tapReachesScreen());
  h.advance(1000);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(kit.curtainAlpha(), 1);
  EXPECT_EQ(h.driver().sceneName(), "a");
}

TEST(KitBeforeInit, FadesDoAtOnceWhatTheirEndWouldDo) {
  testing_support::Harness h;
  h.addScene("a", {});
  qx::QX kit(h.runtime(), {});
  int done = 0;
  kit.FadeIn(400, [&] { ++done; });
  kit.FadeOutLocal(400, [&] { ++done; });
  kit.FadeOut(400, "a");
  EXPECT_EQ(done, 2);
  EXPECT_EQ(h.driver().sceneName(), "a");
  kit.waitOn();
  EXPECT_FALSE(kit.isWaiting());
}

// A fade still running when the kit goes must not call into it.
TEST(KitLifetime, GoingDuringAFadeIsSafe) {
  testing_support::Harness h;
  h.addScene("a", {});
  int done = 0;
  {
    qx::QX kit(h.runtime(), {});
    kit.Init();
    kit.FadeIn(400, [&] { ++done; });
    kit.FadeOut(400, "a");
    h.advance(100);
  }
  h.advance(1000);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(h.driver().sceneName(), "");
  EXPECT_EQ(h.runtime().stage().numChildren(), 1U);  // only the screens are left
}

}  // namespace

// A screen and an overlay built the way app screens are, driven end to end
// on the simulated device: entered, touched, timed, left, re-entered and
// covered by a modal overlay, all on the virtual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/harness.hpp"

namespace {

using engine::Scene;
using engine::SceneEvent;
using testing_support::Harness;
using testing_support::SceneScript;

// A counter screen: a button-like rect that counts taps and a one-shot timer
// that writes "ticked" into its label after 1000 ms.
struct CounterScreen {
  SceneScript script;
  int taps = 0;
  int ticks = 0;

  explicit CounterScreen(Harness& h) {
    script.create = [this, &h](Scene& scene, const SceneEvent&) {
      const auto& display = h.display();
      auto button = display.newRect(160, 200, 120, 40, &scene.view());
      button->setId("counter");
      button->setTouchListener([this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) ++taps;
        return true;
      });
      auto label = display.newText("waiting", {}, &scene.view());
      label->setPosition(160, 260);
      h.runtime().timers().after(
          1000, scene.viewLifetime().guard([this, label] {
            ++ticks;
            label->setText("ticked");
          }));
    };
  }
};

TEST(ScreenOnDevice, EnteredTouchedTimedLeftAndReentered) {
  Harness h;
  h.scenes().setDiscardOnChange(true);
  CounterScreen counter(h);
  h.addScene("counter", counter.script);
  h.addScene("other", {});

  h.scenes().gotoScene("counter");
  EXPECT_EQ(h.driver().sceneName(), "counter");
  ASSERT_TRUE(h.tapId("counter"));
  ASSERT_TRUE(h.tapId("counter"));
  EXPECT_EQ(counter.taps, 2);

  h.advance(999);
  EXPECT_TRUE(h.shows("waiting"));
  h.advance(1);
  EXPECT_TRUE(h.shows("ticked"));

  // Leave before the next visit's timer fires: the guarded callback of the
  // discarded view must not run.
  h.scenes().gotoScene("other");
  h.scenes().gotoScene("counter");
  EXPECT_TRUE(h.shows("waiting"));
  h.scenes().gotoScene("other");
  h.advance(2000);
  EXPECT_EQ(counter.ticks, 1);
  EXPECT_EQ(h.driver().findId("counter"), nullptr);

  h.scenes().gotoScene("counter");
  EXPECT_EQ(*counter.script.log,
            (std::vector<std::string>{"create", "show will", "show did", "hide will", "hide did",
                                      "destroy", "create", "show will", "show did", "hide will",
                                      "hide did", "destroy", "create", "show will", "show did"}));
}

TEST(ScreenOnDevice, ModalOverlaySlidesUpOverItsParentAndBlocksIt) {
  Harness h;
  CounterScreen counter(h);
  h.addScene("counter", counter.script);

  Scene* parentSeen = nullptr;
  SceneScript overlay;
  overlay.create = [&h](Scene& scene, const SceneEvent&) {
    auto close = h.display().newRect(160, 100, 80, 40, &scene.view());
    close->setId("close");
    close->setTouchListener([&h](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchPhase::Ended) h.scenes().hideOverlay();
      return true;
    });
  };
  overlay.show = [&parentSeen](Scene&, const SceneEvent& e) { parentSeen = e.parent; };
  h.addScene("sheet", overlay);

  h.scenes().gotoScene("counter");
  h.scenes().showOverlay("sheet", {.effect = engine::SceneEffect::FromBottom, .isModal = true});
  EXPECT_EQ(parentSeen, h.scenes().current());
  EXPECT_EQ(overlay.log->back(), "show will");
  h.advance(499);
  EXPECT_EQ(overlay.log->back(), "show will");
  h.advance(20);
  EXPECT_EQ(overlay.log->back(), "show did");
  EXPECT_EQ(h.driver().overlayName(), "sheet");

  // The screen beneath cannot be touched while the modal overlay is up.
  h.tapId("counter");
  EXPECT_EQ(counter.taps, 0);

  ASSERT_TRUE(h.tapId("close"));
  h.advance(520);
  EXPECT_EQ(overlay.log->back(), "destroy");
  EXPECT_EQ(h.driver().overlayName(), "");
  h.tapId("counter");
  EXPECT_EQ(counter.taps, 1);
}

}  // namespace

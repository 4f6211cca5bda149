// What the stage's frame pulse drives: sprite animation and the placement
// of native controls.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/group.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/sprite.hpp"
#include "platform/engine/stage.hpp"
#include "platform/sim/sim_loop.hpp"
#include "platform/sim/sim_native_ui.hpp"
#include "platform/sim/sim_text_controls.hpp"

namespace engine {
namespace {

SheetPtr eightFrames() {
  std::vector<ImageSheet::Frame> frames;
  for (int i = 1; i <= 8; ++i) frames.push_back({"f" + std::to_string(i), i * 10, 0, 10, 10 + i});
  return std::make_shared<ImageSheet>("anim.png", std::move(frames), 100, 20);
}

class SpriteTest : public ::testing::Test {
 protected:
  void frameAt(port::Millis now) { stage->onFrame(now); }

  StagePtr stage = Stage::create({});
  SpritePtr sprite = stage->insert(Sprite::create(
      eightFrames(), {{"walk", 3, 4, 400, 0}, {"jump", 1, 2, 100, 2}}));
};

TEST_F(SpriteTest, StepsThroughItsSequenceAndWraps) {
  EXPECT_EQ(sprite->sequence().name, "walk");
  EXPECT_EQ(sprite->frameInSequence(), 1);
  EXPECT_EQ(sprite->sheetFrame(), 3);
  EXPECT_EQ(sprite->size(), (port::Size{10, 13}));

  frameAt(1000);  // not playing: nothing moves
  EXPECT_EQ(sprite->frameInSequence(), 1);

  sprite->play();
  EXPECT_TRUE(sprite->isPlaying());
  frameAt(5000);  // the run's clock starts at this pulse
  EXPECT_EQ(sprite->frameInSequence(), 1);
  frameAt(5099);
  EXPECT_EQ(sprite->frameInSequence(), 1);
  frameAt(5100);
  EXPECT_EQ(sprite->frameInSequence(), 2);
  frameAt(5350);
  EXPECT_EQ(sprite->frameInSequence(), 4);
  EXPECT_EQ(sprite->sheetFrame(), 6);
  EXPECT_EQ(sprite->size(), (port::Size{10, 16}));
  frameAt(5400);  // wrapped round
  EXPECT_EQ(sprite->frameInSequence(), 1);
  frameAt(5000 + 400 * 10 + 200);
  EXPECT_EQ(sprite->frameInSequence(), 3);
  EXPECT_EQ(stage->time(), 9200);
}

TEST_F(SpriteTest, PauseAndPlayGoOnFromTheFrameShown) {
  sprite->play();
  frameAt(0);
  frameAt(200);
  EXPECT_EQ(sprite->frameInSequence(), 3);
  sprite->pause();
  frameAt(1000);
  EXPECT_EQ(sprite->frameInSequence(), 3);
  sprite->play();
  frameAt(2000);
  EXPECT_EQ(sprite->frameInSequence(), 3);
  frameAt(2100);
  EXPECT_EQ(sprite->frameInSequence(), 4);
  frameAt(2200);
  EXPECT_EQ(sprite->frameInSequence(), 1);
}

TEST_F(SpriteTest, CountedLoopsStopOnTheLastFrame) {
  sprite->setSequence("jump");
  EXPECT_EQ(sprite->sheetFrame(), 1);
  sprite->play();
  frameAt(0);
  frameAt(50);
  EXPECT_EQ(sprite->frameInSequence(), 2);
  frameAt(100);
  EXPECT_EQ(sprite->frameInSequence(), 1);  // the second loop
  frameAt(199);
  EXPECT_EQ(sprite->frameInSequence(), 2);
  frameAt(200);
  EXPECT_EQ(sprite->frameInSequence(), 2);
  EXPECT_FALSE(sprite->isPlaying());
  frameAt(1000);
  EXPECT_EQ(sprite->frameInSequence(), 2);

  // Played again after its end: from the start.
  sprite->play();
  frameAt(2000);
  EXPECT_EQ(sprite->frameInSequence(), 1);

  sprite->setSequence("walk");
  EXPECT_FALSE(sprite->isPlaying());
  EXPECT_EQ(sprite->sheetFrame(), 3);
  sprite->setSequence("no such");
  EXPECT_EQ(sprite->sequence().name, "walk");
}

TEST_F(SpriteTest, OnlySpritesOnTheStageAdvance) {
  sprite->play();
  frameAt(0);
  sprite->removeSelf();
  frameAt(300);
  EXPECT_EQ(sprite->frameInSequence(), 1);
  stage->insert(sprite);
  frameAt(400);
  EXPECT_EQ(sprite->frameInSequence(), 1 + 4 % 4);  // its clock kept running: 400 ms in
  frameAt(500);
  EXPECT_EQ(sprite->frameInSequence(), 2);

  // A sprite without sequences plays every frame of its sheet in a second.
  auto all = Sprite::create(eightFrames(), {});
  EXPECT_EQ(all->sequence().count, 8);
  EXPECT_EQ(all->sequence().time, 1000);
}

class NativePlacementTest : public ::testing::Test {
 protected:
  NativePlacementTest() {
    auto control = ui.createTextField();
    field = dynamic_cast<sim::SimTextField*>(control.get());
    node = TextFieldNode::create(std::move(control), 100, 30, "textfield");
    node->setPosition(60, 40);
  }

  // The simulated device's own control, which notes each placement.
  sim::SimLoop loop{sim::SimLoop::Mode::Virtual, 1.8e9};
  sim::SimNativeUi ui{loop};
  StagePtr stage = Stage::create({});
  GroupPtr panel = stage->insert(Group::create());
  sim::SimTextField* field = nullptr;
  std::shared_ptr<TextFieldNode> node;
};

TEST_F(NativePlacementTest, FollowsItsParentsPositionAlphaAndVisibility) {
  EXPECT_EQ(node->kind(), std::string("textfield"));
  EXPECT_FALSE(node->placement().visible);  // not on a stage

  panel->insert(node);  // placed at once
  ASSERT_EQ(field->placeCount(), 1);
  EXPECT_EQ(field->placement(), (port::NativePlacement{{10, 25, 110, 55}, 1, true}));

  stage->onFrame(16);  // nothing changed: nothing pushed
  EXPECT_EQ(field->placeCount(), 1);

  panel->setPosition(100, 200);
  panel->setAlpha(0.5);
  stage->onFrame(32);
  EXPECT_EQ(field->placement(), (port::NativePlacement{{110, 225, 210, 255}, 0.5, true}));

  panel->setVisible(false);
  stage->onFrame(48);
  EXPECT_FALSE(field->placement().visible);
  panel->setVisible(true);
  stage->onFrame(64);
  EXPECT_TRUE(field->placement().visible);
  EXPECT_EQ(field->placeCount(), 4);

  // Moving between groups of the stage keeps it placed without a hide.
  auto other = stage->insert(Group::create());
  other->insert(node);
  EXPECT_EQ(field->placeCount(), 4);
  stage->onFrame(80);
  EXPECT_EQ(field->placement().frame, (port::Rect{10, 25, 110, 55}));
}

TEST_F(NativePlacementTest, HidesAtOnceWhenItLeavesTheStage) {
  panel->insert(node);
  stage->onFrame(16);
  const int before = field->placeCount();

  panel->removeSelf();  // through an ancestor
  ASSERT_EQ(field->placeCount(), before + 1);
  EXPECT_FALSE(field->placement().visible);
  stage->onFrame(32);  // no longer attached: no more pushes
  node->setX(0);
  stage->onFrame(48);
  EXPECT_EQ(field->placeCount(), before + 1);

  stage->insert(panel);  // back: shown again at once
  EXPECT_TRUE(field->placement().visible);

  // The stage going takes it off too.
  stage.reset();
  EXPECT_FALSE(field->placement().visible);
  EXPECT_EQ(node->stage(), nullptr);
}

}  // namespace
}  // namespace engine

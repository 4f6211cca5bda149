/*
 * Builds small display trees and compares their geometry, stacking, membership and descriptions
 * with worked-out numbers. A shape's box is laid around its anchor, then scaled, turned and moved,
 * and each enclosing group applies its own transform on the way out to content coordinates.
 * Parents share ownership of their children, while a child's link back does not keep its parent
 * alive. Text and image tests add the sizes that come from a measurer and the names that come from
 * sheets and files.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/group.hpp"
#include "platform/engine/image_sheet.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/stage.hpp"
#include "platform/engine/text.hpp"
#include "platform/sim/fixed_text_measurer.hpp"

namespace engine {
namespace {

// Tolerant comparison, for edges that pass through irrational factors such as the square root of
// two.
void expectRectNear(const port::Rect& actual, const port::Rect& expected) {
  EXPECT_NEAR(actual.xMin, expected.xMin, 1e-9);
  EXPECT_NEAR(actual.yMin, expected.yMin, 1e-9);
  EXPECT_NEAR(actual.xMax, expected.xMax, 1e-9);
  EXPECT_NEAR(actual.yMax, expected.yMax, 1e-9);
}

// The children as raw pointers in stacking order, back to front, so that a test compares
// identities and not just counts.
std::vector<DisplayObject*> order(const Group& group) {
  std::vector<DisplayObject*> out;
  for (const DisplayPtr& child : group.children()) out.push_back(child.get());
  return out;
}

TEST(DisplayTree, BoundsFollowAnchorsAndScale) {
  // A new shape is anchored at its centre, so its local box runs 50 left and right of its point
  // and 20 above and below.
  auto rect = RectShape::create(100, 40);
  rect->setPosition(50, 60);
  EXPECT_EQ(rect->localBox(), (port::Rect{-50, -20, 50, 20}));
  EXPECT_EQ(rect->contentBounds(), (port::Rect{0, 40, 100, 80}));

  rect->setAnchor(0, 0);
  EXPECT_EQ(rect->contentBounds(), (port::Rect{50, 60, 150, 100}));
  // With the anchor at the bottom right corner the box lies up and left of the point: 50 - 100 =
  // -50 and 60 - 40 = 20.
  rect->setAnchor(1, 1);
  EXPECT_EQ(rect->contentBounds(), (port::Rect{-50, 20, 50, 60}));

  // Scale applies about the object's point.
  rect->setAnchor(0, 0);
  // The point at (50, 60) stays put while 100 x 40 grows to 200 x 80, hence 250 and 140.
  rect->setScale(2);
  EXPECT_EQ(rect->contentBounds(), (port::Rect{50, 60, 250, 140}));
  rect->setXScale(-1);  // mirrored: the box lies left of the point
  rect->setYScale(1);
  EXPECT_EQ(rect->contentBounds(), (port::Rect{-50, 60, 50, 100}));
}

TEST(DisplayTree, RotationIsClockwiseAboutThePoint) {
  auto rect = RectShape::create(100, 40);
  rect->setAnchor(0, 0);
  rect->setPosition(10, 10);
  rect->setRotation(90);  // the top edge now points down the screen
  // With y pointing down, a clockwise quarter turn takes (x, y) to (-y, x). The far corner (100,
  // 40) becomes (-40, 100), and the position moves it to (-30, 110).
  EXPECT_EQ(rect->contentBounds(), (port::Rect{-30, 10, 10, 110}));
  EXPECT_EQ(rect->localToContent({100, 0}), (port::Point{10, 110}));

  rect->setAnchor(0.5, 0.5);
  rect->setRotation(45);
  // A box turned by 45 degrees spans (width + height) / sqrt(2) both ways; half of that is about
  // 49.5.
  const double half = (100 + 40) / 2 / std::sqrt(2.0);
  expectRectNear(rect->contentBounds(), {10 - half, 10 - half, 10 + half, 10 + half});

  // Equal to a turn of 90 degrees. About the centre, 100 x 40 becomes 40 wide and 100 tall around
  // (10, 10).
  rect->setRotation(-270);  // a quarter turn either way round
  EXPECT_EQ(rect->contentBounds(), (port::Rect{-10, -40, 30, 60}));
}

TEST(DisplayTree, NestedGroupsComposeTransforms) {
  auto outer = Group::create();
  outer->setPosition(100, 100);
  outer->setScale(2);
  auto inner = outer->insert(Group::create());
  inner->setPosition(10, 0);
  inner->setRotation(90);
  // In numbers, its box is 5..15 by 0..4 in the inner group, -4..0 by 5..15 once turned, 6..10 by
  // 5..15 after the move, 12..20 by 10..30 after scaling, and the outer position adds 100 to each.
  auto rect = inner->insert(RectShape::create(10, 4));
  rect->setAnchor(0, 0);
  rect->setPosition(5, 0);

  // rect (0..10 x 0..4) -> +5 in x -> turned a quarter -> +10 in x -> x2 -> +100.
  EXPECT_EQ(rect->contentBounds(), (port::Rect{112, 110, 120, 130}));
  EXPECT_EQ(inner->contentBounds(), rect->contentBounds());
  EXPECT_EQ(outer->contentBounds(), rect->contentBounds());

  // The way back must undo the whole chain of groups, not just the rectangle's own transform.
  const port::Point local{3, 1};
  const port::Point there = rect->localToContent(local);
  const port::Point back = rect->contentToLocal(there);
  EXPECT_NEAR(back.x, local.x, 1e-12);
  EXPECT_NEAR(back.y, local.y, 1e-12);

  // Groups ignore their anchors; their bounds are their children's union.
  outer->setAnchor(0, 0);
  EXPECT_EQ(outer->contentBounds(), (port::Rect{112, 110, 120, 130}));
  auto other = outer->insert(RectShape::create(2, 2));
  // The new square is centred on the outer origin and doubled, so it covers 98..102 and pulls the
  // union's top left corner to (98, 98).
  EXPECT_EQ(outer->contentBounds(), (port::Rect{98, 98, 120, 130}));
  (void)other;
}

TEST(DisplayTree, EmptyGroupsHaveEmptyBoundsAtTheirOrigin) {
  auto group = Group::create();
  group->setPosition(30, 40);
  // Empty bounds still carry a place, the group's own point.
  const port::Rect bounds = group->contentBounds();
  EXPECT_TRUE(bounds.empty());
  EXPECT_DOUBLE_EQ(bounds.xMin, 30);
  EXPECT_DOUBLE_EQ(bounds.yMin, 40);

  // An empty child group adds nothing to its parent's bounds.
  auto rect = group->insert(RectShape::create(10, 10));
  auto nothing = group->insert(Group::create());
  nothing->setPosition(500, 500);
  // Only the square around (30, 40) counts. If the empty group took part, its point at (530, 540)
  // would stretch the result.
  EXPECT_EQ(group->contentBounds(), (port::Rect{25, 35, 35, 45}));
}

TEST(DisplayTree, ContainerBoundsAreItsBox) {
  auto container = Container::create(100, 50);
  container->setPosition(200, 100);
  auto big = container->insert(RectShape::create(1000, 1000));
  // The box is 100 x 50 around (200, 100); the much larger child does not widen it.
  EXPECT_EQ(container->contentBounds(), (port::Rect{150, 75, 250, 125}));
  // Unlike a plain group, a container obeys its anchor.
  container->setAnchor(0, 0);
  EXPECT_EQ(container->contentBounds(), (port::Rect{200, 100, 300, 150}));
  EXPECT_TRUE(container->containsPoint({290, 140}));
  EXPECT_FALSE(container->containsPoint({310, 140}));
  // The child's box reaches further; only the container clips.
  EXPECT_TRUE(big->containsPoint({310, 140}));
}

TEST(DisplayTree, InsertRestacksAndMovesBetweenParents) {
  auto a = Group::create();
  auto b = Group::create();
  auto r1 = a->insert(RectShape::create(1, 1));
  auto r2 = a->insert(RectShape::create(1, 1));
  auto r3 = a->insert(RectShape::create(1, 1));
  EXPECT_EQ(order(*a), (std::vector<DisplayObject*>{r1.get(), r2.get(), r3.get()}));
  EXPECT_EQ(a->indexOf(*r2), 1);

  r1->toFront();
  EXPECT_EQ(order(*a), (std::vector<DisplayObject*>{r2.get(), r3.get(), r1.get()}));
  r1->toBack();
  EXPECT_EQ(order(*a), (std::vector<DisplayObject*>{r1.get(), r2.get(), r3.get()}));
  // Indices count from 0, and inserting a child that is already here moves it instead of adding it
  // twice.
  a->insertAt(1, r3);
  EXPECT_EQ(order(*a), (std::vector<DisplayObject*>{r1.get(), r3.get(), r2.get()}));
  // An index past the end means the front of the stack.
  a->insertAt(99, r1);
  EXPECT_EQ(order(*a), (std::vector<DisplayObject*>{r3.get(), r2.get(), r1.get()}));

  // Inserting into another group takes the child out of its old one, so it never has two parents.
  b->insert(r2);
  EXPECT_EQ(r2->parent(), b.get());
  EXPECT_EQ(order(*a), (std::vector<DisplayObject*>{r3.get(), r1.get()}));
  EXPECT_EQ(a->indexOf(*r2), -1);

  // No cycles: a group never goes into itself or its descendants.
  a->insert(b);
  // Both calls are ignored without an error: a already holds b, so taking a into b would close a
  // loop.
  b->insert(a);
  a->insert(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a.get());
}

TEST(DisplayTree, StageMembershipFollowsTheTree) {
  StagePtr stage = Stage::create({});
  // A stage counts as its own stage, which is where the walk up from any object in it ends.
  EXPECT_EQ(stage->stage(), stage.get());
  EXPECT_TRUE(stage->isShown());

  auto group = Group::create();
  auto rect = group->insert(RectShape::create(10, 10));
  EXPECT_EQ(rect->stage(), nullptr);
  EXPECT_FALSE(rect->isShown());

  stage->insert(group);
  EXPECT_EQ(rect->stage(), stage.get());
  EXPECT_TRUE(rect->isShown());

  // Being shown depends on the ancestors too: the rectangle's own visibility is untouched here,
  // yet hiding its group hides it.
  group->setVisible(false);
  EXPECT_FALSE(rect->isShown());
  group->setVisible(true);

  rect->setAlpha(0.5);
  group->setAlpha(0.5);
  // Alphas multiply down the tree, 0.5 * 0.5, while each object keeps its own value.
  EXPECT_DOUBLE_EQ(rect->effectiveAlpha(), 0.25);
  // Values outside 0..1 are clamped to the nearer end.
  rect->setAlpha(7);
  EXPECT_EQ(rect->alpha(), 1);
  rect->setAlpha(-1);
  EXPECT_EQ(rect->alpha(), 0);

  // Removal keeps the object's properties but takes the subtree off the stage.
  rect->setAlpha(0.75);
  rect->setPosition(3, 4);
  group->removeSelf();
  group->removeSelf();  // already out: nothing happens
  EXPECT_EQ(group->parent(), nullptr);
  EXPECT_EQ(rect->stage(), nullptr);
  EXPECT_EQ(rect->parent(), group.get());
  EXPECT_EQ(rect->x(), 3);
  EXPECT_EQ(rect->alpha(), 0.75);

  // A stage never goes into a group.
  group->insert(stage);
  EXPECT_EQ(stage->parent(), nullptr);
}

TEST(DisplayTree, ChildrenOutlivingTheirGroupHaveNoParent) {
  RectPtr rect;
  {
    // The group dies at the closing brace while rect still holds the child, so the child's parent
    // link must be cleared and not left dangling.
    auto group = Group::create();
    rect = group->insert(RectShape::create(10, 10));
  }
  EXPECT_EQ(rect->parent(), nullptr);
  rect->removeSelf();  // safe
  StagePtr stage = Stage::create({});
  auto kept = stage->insert(RectShape::create(1, 1));
  // Dropping the last pointer to the stage must detach its children in the same way.
  stage.reset();
  EXPECT_EQ(kept->stage(), nullptr);
  EXPECT_EQ(kept->parent(), nullptr);
}

TEST(DisplayTree, RemoveAllLetsEveryChildGo) {
  StagePtr stage = Stage::create({});
  auto group = stage->insert(Group::create());
  auto r1 = group->insert(RectShape::create(1, 1));
  auto r2 = group->insert(RectShape::create(1, 1));
  // The local pointers keep both shapes alive, so their cleared links can be checked after the
  // group has let them go.
  group->removeAll();
  EXPECT_EQ(group->numChildren(), 0u);
  EXPECT_EQ(r1->parent(), nullptr);
  EXPECT_EQ(r2->stage(), nullptr);
}

// The simulated device's measurer, noting the font it was asked for: the
// device's own measures by a rule that ignores the font, so only this shows
// that the font reaches it.
class FontNotingMeasurer final : public port::TextMeasurer {
 public:
  port::Size measure(const std::string& font, double fontSize, const std::string& text,
                     double wrapWidth) const override {
    lastFont = font;
    return rule_.measure(font, fontSize, text, wrapWidth);
  }
  // Mutable because measure is const in the interface, yet has to record its argument.
  mutable std::string lastFont;

 private:
  sim::FixedTextMeasurer rule_;
};

TEST(DisplayTree, TextTakesTheMeasuredSize) {
  FontNotingMeasurer measurer;
  TextStyle style;
  style.font = "Mono";
  style.fontSize = 20;
  auto text = Text::create(measurer, "abcd", style);
  // The rule behind the numbers is half the font size per letter and 1.2 times the font size per
  // line, so four letters at 20 give 40 x 24.
  EXPECT_EQ(text->size(), (port::Size{40, 24}));  // 10 a letter, 24 a line
  EXPECT_EQ(measurer.lastFont, "Mono");
  // Changing the text or the font size measures again at once; no layout pass is needed before
  // size() is read.
  text->setText("ab");
  EXPECT_EQ(text->size(), (port::Size{20, 24}));
  text->setFontSize(10);
  EXPECT_EQ(text->size(), (port::Size{10, 12}));
  EXPECT_EQ(text->describe(), "ab");

  style.wrapWidth = 30;
  // Three letters of 10 fit into 30, so the eight break into 3, 3 and 2, and three lines of 24
  // make 72.
  auto wrapped = Text::create(measurer, "abcdefgh", style);  // 80 wide -> 3 lines in 30
  EXPECT_EQ(wrapped->size(), (port::Size{30, 72}));
}

TEST(DisplayTree, ImageSheetsAndFills) {
  auto sheet = std::make_shared<ImageSheet>(
      "ui/sheet.png", std::vector<ImageSheet::Frame>{{"a", 0, 0, 10, 20}, {"b", 10, 0, 30, 40}},
      64, 64);
  EXPECT_EQ(sheet->frameCount(), 2);
  // Frame numbers count from 1, so 2 is the last of two frames while 0 and 3 yield null.
  ASSERT_NE(sheet->frame(2), nullptr);
  EXPECT_EQ(sheet->frame(2)->name, "b");
  EXPECT_EQ(sheet->frame(0), nullptr);
  EXPECT_EQ(sheet->frame(3), nullptr);
  EXPECT_EQ(sheet->frameNumber("b"), 2);
  EXPECT_EQ(sheet->frameNumber("zz"), std::nullopt);

  EXPECT_EQ(ImageFill::fromFrame(sheet, 1).name(), "a");
  // A fill from a file is named by the last part of its path, one from a sheet by its frame.
  EXPECT_EQ(ImageFill::fromFile("/res/pics/logo.png").name(), "logo.png");
  auto image = Image::create(ImageFill::fromFrame(sheet, 2), 30, 40);
  EXPECT_EQ(image->describe(), "b");

  EXPECT_EQ(resolutionSuffix(1), "");
  // A scale just above a step already takes the next larger set: over 1 means @2x, over 2 means
  // @4x.
  EXPECT_EQ(resolutionSuffix(1.1), "@2x");
  EXPECT_EQ(resolutionSuffix(2), "@2x");
  EXPECT_EQ(resolutionSuffix(2.1), "@4x");
  // The suffix goes between the stem and the extension, and the folder stays as it was.
  EXPECT_EQ(withSuffix("a/b.png", "@2x"), std::filesystem::path("a/b@2x.png"));
  EXPECT_EQ(withSuffix("b.png", "@4x"), std::filesystem::path("b@4x.png"));
  EXPECT_EQ(withSuffix("a/b.png", ""), std::filesystem::path("a/b.png"));
}

TEST(DisplayTree, RectDescribesItsColours) {
  auto rect = RectShape::create(1, 1);
  rect->setFillColor({1, 0, 0, 1});
  // An opaque colour is written with six digits; below, a transparent one gets two more for its
  // alpha, and the stroke follows with its colour and width.
  EXPECT_EQ(rect->describe(), "#ff0000");
  rect->setFillColor({0, 0, 0, 0});
  rect->setStroke({0, 0, 1, 1}, 2);
  EXPECT_EQ(rect->describe(), "#00000000 stroke #0000ff 2");
}

}  // namespace
}  // namespace engine

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/group.hpp"
#include "platform/engine/image_sheet.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/render_walk.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/sprite.hpp"
#include "platform/engine/text.hpp"
#include "platform/sim/fixed_text_measurer.hpp"
#include "platform/sim/sim_loop.hpp"
#include "platform/sim/sim_native_ui.hpp"

namespace engine {
namespace {

// One call the walk made: its kind and what it names ("rect", "picture
// a.png", "frame 2", "text Hello", "clip", "/clip", "mask", "/mask m.png"),
// where on the surface its box landed, its alpha, and how many clips and
// masks stood around it.
struct Call {
  std::string what;
  port::Rect onSurface;
  double alpha = 1;
  int clips = 0;
  int masks = 0;
};

class RecordingPainter final : public Painter {
 public:
  std::vector<Call> calls;
  std::vector<PixelArea> maskAreas;
  std::vector<Affine> maskPlacements;

  void drawRect(const Placement& at, const port::Rect& box, const port::Color&,
                const port::Color&, double strokeWidth) override {
    note(strokeWidth > 0 ? "stroked rect" : "rect", at, box);
  }
  void drawPicture(const Placement& at, const port::Rect& box,
                   const std::filesystem::path& file) override {
    note("picture " + file.string(), at, box);
  }
  void drawFrame(const Placement& at, const port::Rect& box, const ImageSheet* sheet,
                 int frame) override {
    note(sheet != nullptr ? "frame " + std::to_string(frame) : "frame of no sheet", at, box);
  }
  void drawText(const Placement& at, const port::Rect& box, const std::string& text,
                const TextStyle&) override {
    note("text " + text, at, box);
  }
  void pushClip(const Affine& toSurface, const port::Rect& box) override {
    note("clip", {toSurface, 1}, box);
    ++clips_;
  }
  void popClip() override {
    --clips_;
    calls.push_back({"/clip", {}, 1, clips_, masks_});
  }
  void pushMask(const PixelArea& area) override {
    maskAreas.push_back(area);
    calls.push_back({"mask", {}, 1, clips_, masks_});
    ++masks_;
  }
  void popMask(const MaskSpec& mask, const Affine& objectToLayer) override {
    --masks_;
    maskPlacements.push_back(objectToLayer);
    calls.push_back({"/mask " + mask.file, {}, 1, clips_, masks_});
  }

  std::vector<std::string> order() const {
    std::vector<std::string> out;
    for (const Call& call : calls) out.push_back(call.what);
    return out;
  }
  const Call& call(const std::string& what) const {
    for (const Call& c : calls) {
      if (c.what == what) return c;
    }
    static const Call none{"(not drawn)", {}, 0, 0, 0};
    ADD_FAILURE() << what << " was not drawn";
    return none;
  }

 private:
  void note(std::string what, const Placement& at, const port::Rect& box) {
    calls.push_back({std::move(what), at.toSurface.mapRect(box), at.alpha, clips_, masks_});
  }
  int clips_ = 0;
  int masks_ = 0;
};

void expectNear(const port::Rect& actual, const port::Rect& expected) {
  EXPECT_NEAR(actual.xMin, expected.xMin, 1e-9);
  EXPECT_NEAR(actual.yMin, expected.yMin, 1e-9);
  EXPECT_NEAR(actual.xMax, expected.xMax, 1e-9);
  EXPECT_NEAR(actual.yMax, expected.yMax, 1e-9);
}

RectPtr rectAt(Group& parent, double x, double y, double w, double h) {
  auto rect = parent.insert(RectShape::create(w, h));
  rect->setAnchor(0, 0);
  rect->setPosition(x, y);
  return rect;
}

// A surface of 640 x 960 pixels showing content at 2 pixels a unit.
RenderTarget twiceScaled() {
  return {Affine::scaling(2, 2), 640, 960, {0, 0, 640, 960}};
}

class RenderWalk : public ::testing::Test {
 protected:
  int render(const RenderTarget& target = twiceScaled()) {
    painter = RecordingPainter{};
    return renderTree(*root, target, painter);
  }

  sim::FixedTextMeasurer measurer;
  GroupPtr root = Group::create();
  RecordingPainter painter;
};

TEST_F(RenderWalk, DrawsEachKindInStackingOrderWhereTheEngineSaysTheyAre) {
  auto sheet = std::make_shared<const ImageSheet>(
      "sheet.png", std::vector<ImageSheet::Frame>{{"a", 0, 0, 10, 10}, {"b", 10, 0, 20, 8}}, 30,
      10);
  auto panel = root->insert(Group::create());
  panel->setPosition(100, 50);
  panel->setScale(0.5);
  panel->setRotation(90);
  panel->setAlpha(0.5);
  auto back = rectAt(*panel, 0, 0, 40, 20);
  back->setStroke({1, 0, 0, 1}, 2);
  auto picture = panel->insert(Image::create(ImageFill::fromFile("photo.jpg"), 16, 16));
  picture->setAlpha(0.5);
  panel->insert(Image::create(ImageFill::fromFrame(sheet, 2), 20, 8));
  auto sprite = root->insert(Sprite::create(sheet, {}));
  sprite->setPosition(10, 10);
  auto noSheet = root->insert(Sprite::create(nullptr, {}));
  noSheet->setPosition(20, 20);
  auto label = root->insert(Text::create(measurer, "Hello", {}));
  label->setPosition(150, 200);
  back->toFront();  // restacked: now on top of its group

  EXPECT_EQ(render(), 6);
  EXPECT_EQ(painter.order(), (std::vector<std::string>{"picture photo.jpg", "frame 2",
                                                       "stroked rect", "frame 1",
                                                       "frame of no sheet", "text Hello"}));
  // Each box lands where localToContent puts its corners, at 2 pixels a unit.
  const std::vector<std::pair<std::string, DisplayPtr>> placed{
      {"stroked rect", back}, {"picture photo.jpg", picture}, {"frame 1", sprite},
      {"text Hello", label}};
  for (const auto& [what, object] : placed) {
    SCOPED_TRACE(what);
    const port::Rect b = object->contentBounds();
    expectNear(painter.call(what).onSurface, {b.xMin * 2, b.yMin * 2, b.xMax * 2, b.yMax * 2});
  }
  // The turned, halved group: the rect's top edge runs down the screen.
  expectNear(painter.call("stroked rect").onSurface, {180, 100, 200, 140});
  // Alpha multiplies down the tree.
  EXPECT_DOUBLE_EQ(painter.call("stroked rect").alpha, 0.5);
  EXPECT_DOUBLE_EQ(painter.call("picture photo.jpg").alpha, 0.25);
  EXPECT_DOUBLE_EQ(painter.call("text Hello").alpha, 1);
}

TEST_F(RenderWalk, HiddenThingsAndNativeControlsAreSkippedWithAllTheyHold) {
  auto hidden = root->insert(Group::create());
  rectAt(*hidden, 0, 0, 10, 10);
  hidden->setVisible(false);
  auto clear = root->insert(Group::create());
  rectAt(*clear, 0, 0, 10, 10);
  clear->setAlpha(0);
  auto faint = root->insert(Group::create());
  faint->setAlpha(0.5);
  rectAt(*faint, 0, 0, 10, 10)->setAlpha(0);  // 0.5 x 0: nothing left
  rectAt(*root, 0, 0, 10, 10)->setVisible(false);

  sim::SimLoop loop{sim::SimLoop::Mode::Virtual, 1.8e9};
  sim::SimNativeUi ui{loop};
  root->insert(TextFieldNode::create(ui.createTextField(), 100, 30, "textfield"));
  rectAt(*root, 0, 0, 10, 10)->setId("shown");

  EXPECT_EQ(render(), 1);
  EXPECT_EQ(painter.order(), std::vector<std::string>{"rect"});
}

TEST_F(RenderWalk, AContainerClipsWhatItHoldsAndWhatTheClipHidesIsNotDrawn) {
  auto box = root->insert(Container::create(200, 100));
  box->setPosition(160, 240);  // content 60..260 x 190..290
  auto list = box->insert(Group::create());
  for (int i = 0; i < 500; ++i) rectAt(*list, -90, -40 + i * 20, 180, 16);
  rectAt(*root, 0, 0, 10, 10);  // after the container: outside its clip

  // Rows at 20 units a row in a 100-unit box: about six show.
  const int drawn = render();
  EXPECT_GE(drawn, 5);
  EXPECT_LE(drawn, 8);
  ASSERT_GE(painter.calls.size(), 3u);
  EXPECT_EQ(painter.calls.front().what, "clip");
  expectNear(painter.calls.front().onSurface, {120, 380, 520, 580});
  EXPECT_EQ(painter.calls[painter.calls.size() - 2].what, "/clip");
  EXPECT_EQ(painter.calls.back().what, "rect");
  EXPECT_EQ(painter.calls.back().clips, 0);
  for (std::size_t i = 1; i + 2 < painter.calls.size(); ++i) {
    EXPECT_EQ(painter.calls[i].clips, 1);
    // Each row drawn reaches into the clip, give or take the edge pixels.
    EXPECT_LT(painter.calls[i].onSurface.yMin, 580 + 4);
    EXPECT_GT(painter.calls[i].onSurface.yMax, 380 - 4);
  }

  // Scrolled far down: what comes into the clip is drawn, no more.
  list->setY(-20 * 400);
  EXPECT_LE(render(), 8);
  EXPECT_GE(painter.calls.size(), 5u);

  // A clip of no area shows nothing of what it holds.
  box->setSize(0, 100);
  EXPECT_EQ(render(), 1);
}

TEST_F(RenderWalk, WhatLiesOffTheSurfaceOrOutsideTheDevicesClipIsNotDrawn) {
  rectAt(*root, -50, 10, 40, 10);     // wholly left of the surface
  rectAt(*root, 330, 10, 40, 10);     // right of it (the surface ends at 320 units)
  rectAt(*root, 320.5, 20, 10, 10);   // a pixel off: within the edge kept for smoothing
  rectAt(*root, 10, 10, 10, 10);      // on it
  EXPECT_EQ(render(), 2);

  // The device's own clip: only its top half can show.
  RenderTarget half = twiceScaled();
  half.visible = {0, 0, 640, 480};
  rectAt(*root, 10, 400, 10, 10);
  EXPECT_EQ(render(half), 2);
  EXPECT_EQ(render(), 3);
}

TEST_F(RenderWalk, AMaskedObjectIsDrawnIntoALayerOfItsBoundsAndCut) {
  auto card = root->insert(Group::create());
  card->setPosition(50.25, 30);
  rectAt(*card, 0, 0, 20, 10);
  rectAt(*card, 10, 5, 20, 10);
  card->setMask({"round.png", 2, 2, 5, 5});
  rectAt(*root, 0, 0, 5, 5);

  EXPECT_EQ(render(), 3);
  ASSERT_EQ(painter.order(),
            (std::vector<std::string>{"mask", "rect", "rect", "/mask round.png", "rect"}));
  // The card's bounds, 50.25..80.25 x 30..45 units, on whole pixels.
  ASSERT_EQ(painter.maskAreas.size(), 1u);
  EXPECT_EQ(painter.maskAreas[0], (PixelArea{100, 60, 61, 30}));
  // Inside the layer, placements are in the layer's pixels.
  EXPECT_EQ(painter.calls[1].masks, 1);
  expectNear(painter.calls[1].onSurface, {0.5, 0, 40.5, 20});
  expectNear(painter.calls[2].onSurface, {20.5, 10, 60.5, 30});
  EXPECT_EQ(painter.calls[4].masks, 0);
  // The mask is placed by the card's own coordinates, mapped to the layer.
  ASSERT_EQ(painter.maskPlacements.size(), 1u);
  const port::Point origin = painter.maskPlacements[0].map({0, 0});
  EXPECT_NEAR(origin.x, 0.5, 1e-9);
  EXPECT_NEAR(origin.y, 0, 1e-9);

  // Wholly off the surface: no layer at all.
  card->setX(-100);
  render();
  EXPECT_EQ(painter.order(), std::vector<std::string>{"rect"});
}

}  // namespace
}  // namespace engine

// The window draws the display tree where the content mapping puts it.

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "desktop_fixture.hpp"

namespace desktop::testing {
namespace {

// Compares the three colour channels one by one and ignores alpha. The tolerance leaves room for
// rounding and smoothing.
bool near(QColor a, QColor b, int tolerance = 8) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Looks at every third pixel in both directions, which is enough for shapes of many pixels; a dot
// of one or two pixels could slip through.
bool hasNonBlack(const QImage& image) {
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) {
      if (QColor(image.pixel(x, y)) != QColor(Qt::black)) return true;
    }
  }
  return false;
}

// The window's size in logical pixels; the content stays at the default 320 x 480 units.
struct WindowCase {
  const char* name;
  int width;
  int height;
};

class WindowDrawing : public DesktopTest, public ::testing::WithParamInterface<WindowCase> {};

// Same aspect, twice the density, and a wider window with side margins.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowDrawing,
                         ::testing::Values(WindowCase{"exact", 320, 480},
                                           WindowCase{"double", 640, 960},
                                           WindowCase{"letterboxed", 400, 480}),
                         [](const auto& param) { return std::string(param.param.name); });

// Checks the drawing by two routes: the grabbed window, read through logical widget coordinates,
// and the rendered screen, read through the mapping's own pixel coordinates.
TEST_P(WindowDrawing, ScreenshotShowsTheRectWhereTheMappingPutsIt) {
  start(GetParam().width, GetParam().height);
  const engine::Display& display = runtime_->display();
  // A rectangle's position is its centre: this one spans 40 to 80 across and 65 to 95 down.
  auto red = display.newRect(60, 80, 40, 30, &runtime_->sceneLayer());
  red->setFillColor({1, 0, 0, 1});
  auto blue = display.newRect(250, 400, 20, 20, &runtime_->sceneLayer());
  blue->setFillColor({0, 0, 1, 1});
  pulse();

  const QImage shot = device_->window().grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // The assertion also proves that the shot can be written as a PNG.
  ASSERT_TRUE(shot.save(QString::fromStdString((temp() / "screen.png").string())));
  EXPECT_TRUE(hasNonBlack(shot));

  // toWidget answers in logical pixels while the image holds device pixels, so each coordinate is
  // multiplied by the ratio before the lookup.
  const double ratio = shot.devicePixelRatio();
  auto at = [&](port::Point content) {
    const QPoint p = toWidget(content);
    return QColor(shot.pixel(static_cast<int>(p.x() * ratio), static_cast<int>(p.y() * ratio)));
  };
  EXPECT_TRUE(near(at({60, 80}), Qt::red)) << at({60, 80}).name().toStdString();
  EXPECT_TRUE(near(at({250, 400}), Qt::blue));
  // The red one ends at 95, so 110 is 15 units clear of its edge.
  EXPECT_TRUE(near(at({60, 110}), Qt::black));  // below the red one
  // The rendered screen (device pixels) agrees with the window.
  const QImage screen = device_->window().renderScreen();
  const port::Point pixel = device_->window().mapping().contentToPixel({60, 80});
  EXPECT_TRUE(near(QColor(screen.pixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y))),
                   Qt::red));
}

// Here the window is as large as the content, so pixel() uses content units directly as image
// coordinates, without the mapping. It renders afresh at each call, so a change to the tree shows
// without a pulse. A test that needs another window size can't use this fixture.
class TreeDrawing : public DesktopTest {
 protected:
  void SetUp() override { start(320, 480); }
  QColor pixel(port::Point content) {
    const QImage screen = device_->window().renderScreen();
    return QColor(screen.pixel(static_cast<int>(content.x), static_cast<int>(content.y)));
  }
};

// Red spans 70 to 130 across and green 100 to 120. Both cover x = 110, where the one added later
// has to win; x = 80 lies in red alone.
TEST_F(TreeDrawing, LaterSiblingsCoverEarlierOnes) {
  const engine::Display& display = runtime_->display();
  display.newRect(100, 100, 60, 60, &runtime_->sceneLayer())->setFillColor({1, 0, 0, 1});
  display.newRect(110, 100, 20, 20, &runtime_->sceneLayer())->setFillColor({0, 1, 0, 1});
  EXPECT_TRUE(near(pixel({110, 100}), Qt::green));
  EXPECT_TRUE(near(pixel({80, 100}), Qt::red));
}

// The group's 0.5 times the rectangle's 0.5 leaves 0.25, and 0.25 x 255 is about 64. Applying just
// one of the two would give about 128.
TEST_F(TreeDrawing, AlphaMultipliesDownTheTree) {
  const engine::Display& display = runtime_->display();
  auto group = display.newGroup(&runtime_->sceneLayer());
  group->setAlpha(0.5);
  auto rect = display.newRect(100, 100, 40, 40, group.get());
  rect->setFillColor({1, 1, 1, 1});
  rect->setAlpha(0.5);
  const QColor c = pixel({100, 100});
  EXPECT_NEAR(c.red(), 64, 4);  // a quarter of white over black
}

// The container spans 80 to 120 across, while its child, 200 wide and centred in it, reaches from
// 0 to 200. The point at x = 150 is inside the child but outside the container, so it shows
// whether the clip works.
TEST_F(TreeDrawing, ContainersClipTheirChildren) {
  const engine::Display& display = runtime_->display();
  auto box = display.newContainer(40, 40, &runtime_->sceneLayer());
  box->setPosition(100, 100);
  auto wide = display.newRect(0, 0, 200, 20, box.get());
  wide->setFillColor({1, 1, 0, 1});
  EXPECT_TRUE(near(pixel({100, 100}), Qt::yellow));
  EXPECT_TRUE(near(pixel({150, 100}), Qt::black));
}

TEST_F(TreeDrawing, RotationFollowsTheEngine) {
  const engine::Display& display = runtime_->display();
  auto bar = display.newRect(160, 240, 100, 10, &runtime_->sceneLayer());
  bar->setFillColor({0, 1, 1, 1});
  // Before the turn the bar spans 110 to 210 across, so (200, 240) would be lit if the rotation
  // were ignored. After it the bar is only 10 units wide there.
  bar->setRotation(90);
  // Where the engine puts the bar's far end is where it is drawn.
  const port::Point end = bar->localToContent({45, 0});
  EXPECT_TRUE(near(pixel(end), Qt::cyan));
  EXPECT_TRUE(near(pixel({200, 240}), Qt::black));
}

// Compares the measured box with the pixels really lit, so measuring and drawing can't drift apart
// unnoticed.
TEST_F(TreeDrawing, TextIsDrawnInsideItsMeasuredBox) {
  engine::TextStyle style;
  style.fontSize = 30;
  style.color = {1, 1, 1, 1};
  auto text = runtime_->display().newText("Hello", style, &runtime_->sceneLayer());
  text->setPosition(160, 240);
  const port::Rect box = text->contentBounds();
  EXPECT_GT(box.width(), 30);
  // The accepted range is 35.1 plus or minus 7.5, which leaves room for the line heights of
  // different fonts.
  EXPECT_NEAR(box.height(), 30 * 1.17, 30 * 0.25);  // about one line of 30 units

  const QImage screen = device_->window().renderScreen();
  int lit = 0;
  int litOutside = 0;
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      // Pixels darker than this are passed over, so faint smoothing around the glyphs counts
      // neither as inside nor as outside. The others are tested at their centre, hence the added
      // half.
      if (QColor(screen.pixel(x, y)).lightness() < 60) continue;
      (box.contains({x + 0.5, y + 0.5}) ? lit : litOutside)++;
    }
  }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(litOutside, 0);
}

TEST_F(TreeDrawing, MissingPictureDrawsAPlaceholder) {
  // The folder exists but the file was never written, so loading has to fail.
  auto image =
      runtime_->display().newImageRect(temp() / "nowhere.png", 50, 50, &runtime_->sceneLayer());
  image->setPosition(100, 100);
  // An exact comparison: the placeholder's colour is left open, it just mustn't be the background.
  EXPECT_NE(pixel({100, 100}), QColor(Qt::black));
}

// The camera writes every photo to the same file: the second one drawn is
// the second photo, not the first one read again; a picture that was
// missing shows once its download is there.
TEST_F(TreeDrawing, PictureFileWrittenAnewIsDrawnAnew) {
  const auto file = temp() / "camera.png";
  // An assertion inside the lambda leaves the lambda only, so after a failed save the test goes on
  // to the colour checks.
  const auto write = [&](QColor color, int size) {
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(color);
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
  };
  auto image = runtime_->display().newImageRect(file, 50, 50, &runtime_->sceneLayer());
  image->setPosition(100, 100);
  EXPECT_FALSE(near(pixel({100, 100}), Qt::red));  // the placeholder: no file yet

  write(Qt::red, 60);
  EXPECT_TRUE(near(pixel({100, 100}), Qt::red));
  // The second photo differs from the first in size as well as in colour, while its path stays the
  // same.
  write(Qt::blue, 64);
  EXPECT_TRUE(near(pixel({100, 100}), Qt::blue));
}

// The outer group's placement, then that of the inner group within it. Rotations are in degrees.
struct PlacementCase {
  const char* name;
  double groupX, groupY, groupScaleX, groupScaleY, groupRotation;
  double childX, childY, childRotation;
};

// The window comes from TreeDrawing's SetUp, so the tests here don't call start().
class NestedDrawing : public TreeDrawing, public ::testing::WithParamInterface<PlacementCase> {};

INSTANTIATE_TEST_SUITE_P(
    Placements, NestedDrawing,
    ::testing::Values(PlacementCase{"moved", 40, 60, 1, 1, 0, 100, 80, 0},
                      PlacementCase{"scaled", 20, 30, 2, 1.5, 0, 60, 90, 0},
                      PlacementCase{"mirrored", 300, 30, -1, 1, 0, 120, 100, 0},
                      PlacementCase{"quarterTurn", 200, 100, 1, 1, 90, 60, 20, 0},
                      PlacementCase{"turnedAndScaled", 160, 200, 1.5, 0.75, 30, 40, -30, 45}),
    [](const auto& param) { return std::string(param.param.name); });

// A rectangle inside a moved, scaled and turned group is drawn where the
// engine puts it, and nowhere near its unplaced spot.
TEST_P(NestedDrawing, ChildrenAreDrawnWhereTheEnginePutsThem) {
  const PlacementCase& c = GetParam();
  const engine::Display& display = runtime_->display();
  // The transforms nest: the outer one applies to the inner group's position. In the "scaled" case
  // the inner origin lands at 20 + 2 x 60 = 140 across and 30 + 1.5 x 90 = 165 down. In "mirrored"
  // it lands at 300 - 120 = 180 across.
  auto outer = display.newGroup(&runtime_->sceneLayer());
  outer->setPosition(c.groupX, c.groupY);
  outer->setXScale(c.groupScaleX);
  outer->setYScale(c.groupScaleY);
  outer->setRotation(c.groupRotation);
  auto inner = display.newGroup(outer.get());
  inner->setPosition(c.childX, c.childY);
  inner->setRotation(c.childRotation);
  auto rect = display.newRect(0, 0, 16, 16, inner.get());
  rect->setFillColor({0, 1, 0, 1});
  // The rectangle reaches 8 units from its centre, so these points are all inside it. The two
  // off-centre ones catch a wrong scale or angle that the centre alone would hide.
  for (const port::Point local : {port::Point{0, 0}, port::Point{5, -5}, port::Point{-5, 5}}) {
    const port::Point at = rect->localToContent(local);
    EXPECT_TRUE(near(pixel(at), Qt::green)) << at.x << "," << at.y;
  }
  // This point is 6 units past the corner in both directions, so a rectangle drawn too large would
  // cover it.
  const port::Point outside = rect->localToContent({14, 14});
  EXPECT_TRUE(near(pixel(outside), Qt::black)) << outside.x << "," << outside.y;
}

// A long list in a clipping container: only what the clip shows is painted,
// and what scrolls into it is.
TEST_F(TreeDrawing, WhatTheClipHidesIsNotPainted) {
  const engine::Display& display = runtime_->display();
  // The clip spans 60 to 260 across and 190 to 290 down.
  auto box = display.newContainer(200, 100, &runtime_->sceneLayer());
  box->setPosition(160, 240);
  auto list = display.newGroup(box.get());
  for (int i = 0; i < 500; ++i) {
    // Row i has its centre at 240 - 40 + 20i = 200 + 20i in content units. Rows 0 to 4, centred at
    // 200 to 280, are inside the clip; row 5 starts at 292, just below it.
    auto row = display.newRect(0, -40 + i * 20, 180, 16, list.get());
    row->setFillColor({1, 1, 0, 1});
  }
  // The test uses a renderer of its own to read how many objects each paint drew. The identity
  // transform and scale 1 make a content unit one pixel of the target.
  FontBook fonts(temp());
  ImageCache images;
  Renderer renderer(fonts, images);
  QImage target(320, 480, QImage::Format_ARGB32_Premultiplied);
  const auto paint = [&] {
    target.fill(Qt::black);
    QPainter painter(&target);
    renderer.draw(painter, runtime_->stage(), QTransform(), 1);
  };
  paint();
  // Five rows are visible. The bound leaves some slack but is far below the 500 rows in the list.
  EXPECT_LE(renderer.objectsDrawn(), 8);
  EXPECT_TRUE(near(QColor(target.pixel(160, 200)), Qt::yellow));
  // Moving the list up by 400 rows of 20 units puts row 400 where row 0 was, so the same pixel has
  // to be yellow again.
  list->setY(-20 * 400);  // scrolled far down
  paint();
  EXPECT_LE(renderer.objectsDrawn(), 8);
  EXPECT_TRUE(near(QColor(target.pixel(160, 200)), Qt::yellow));
  // Row 405 is centred at 300, so this pixel would be yellow if the clip failed.
  EXPECT_TRUE(near(QColor(target.pixel(160, 300)), Qt::black));  // below the clip
}

// The mask is as large as the rectangle, which spans 80 to 120 across. So x = 90 falls on mask
// column 10, which is white, and x = 110 on column 30, which is black.
TEST_F(TreeDrawing, MaskShowsTheObjectWhereTheMaskIsWhite) {
  QImage mask(40, 40, QImage::Format_RGB32);
  mask.fill(Qt::black);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 20; ++x) mask.setPixel(x, y, qRgb(255, 255, 255));
  }
  const auto maskFile = temp() / "mask.png";
  ASSERT_TRUE(mask.save(QString::fromStdString(maskFile.string())));

  auto rect = runtime_->display().newRect(100, 100, 40, 40, &runtime_->sceneLayer());
  rect->setFillColor({1, 0, 1, 1});
  rect->setMask({maskFile.string()});
  EXPECT_TRUE(near(pixel({90, 100}), Qt::magenta));  // the white half
  EXPECT_TRUE(near(pixel({110, 100}), Qt::black));   // the black half
}

// The window's width sets the density: 640 gives two pixels a content unit, 320 gives one. The
// variant should be used only when the screen is dense and the file exists.
struct SheetCase {
  const char* name;
  int windowWidth;  // content is 320 units wide
  bool variantExists;
  bool expectVariant;
};

class SheetDrawing : public DesktopTest, public ::testing::WithParamInterface<SheetCase> {};

INSTANTIATE_TEST_SUITE_P(
    Densities, SheetDrawing,
    ::testing::Values(SheetCase{"denseWithVariant", 640, true, true},
                      SheetCase{"denseWithoutVariant", 640, false, false},
                      SheetCase{"plainIgnoresVariant", 320, true, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_P(SheetDrawing, FramesComeFromTheVariantForTheDensity) {
  const SheetCase& c = GetParam();
  // The height keeps the content's 2:3 shape, 640 x 960 for instance, so there are no margins.
  start(c.windowWidth, c.windowWidth * 3 / 2);
  // The base file is red, its "@2x" variant blue; frame 2 is the right half.
  QImage base(20, 10, QImage::Format_RGB32);
  base.fill(Qt::red);
  QImage twice(40, 20, QImage::Format_RGB32);
  // The left half stays green, so taking the wrong frame from the variant shows as green and can't
  // pass for the blue of frame 2.
  twice.fill(Qt::green);
  for (int y = 0; y < 20; ++y) {
    for (int x = 20; x < 40; ++x) twice.setPixel(x, y, qRgb(0, 0, 255));
  }
  const auto file = temp() / "sheet.png";
  ASSERT_TRUE(base.save(QString::fromStdString(file.string())));
  if (c.variantExists) {
    ASSERT_TRUE(twice.save(QString::fromStdString(engine::withSuffix(file, "@2x").string())));
  }
  // Frames are given in the base file's pixels. Frame "b" starts at 10 there, which is 20 in the
  // variant of twice the size, where blue begins.
  auto sheet = std::make_shared<engine::ImageSheet>(
      file, std::vector<engine::ImageSheet::Frame>{{"a", 0, 0, 10, 10}, {"b", 10, 0, 10, 10}}, 20,
      10);
  // Frames count from 1, so 2 is "b".
  auto frame = runtime_->display().newFrame(sheet, 2, &runtime_->sceneLayer());
  ASSERT_TRUE(frame);
  frame->setPosition(100, 100);

  const QImage screen = device_->window().renderScreen();
  const port::Point p = device_->window().mapping().contentToPixel({100, 100});
  const QColor seen(screen.pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
  EXPECT_TRUE(near(seen, c.expectVariant ? Qt::blue : Qt::red)) << seen.name().toStdString();
}

}  // namespace
}  // namespace desktop::testing

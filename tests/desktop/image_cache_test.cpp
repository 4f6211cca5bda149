// The renderer's picture cache: each file decoded once while it stays as it
// was, and again once it is written anew.

#include <filesystem>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "platform/qt/window/image_cache.hpp"
#include "tests/support/temp_folder.hpp"

namespace desktop::testing {
namespace {

void write(const std::filesystem::path& file, QColor color, int size) {
  QImage picture(size, size, QImage::Format_RGB32);
  picture.fill(color);
  ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
}

QColor middle(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

TEST(ImageCache, DecodesAFileOnceWhileItStaysAsItWas) {
  testing_support::TempFolder folder;
  const auto file = folder.path() / "sheet.png";
  write(file, Qt::red, 8);
  ImageCache cache;
  for (int frame = 0; frame < 5; ++frame) {
    cache.beginFrame();
    EXPECT_EQ(middle(cache.image(file)), QColor(Qt::red));
    EXPECT_FALSE(cache.mask(file).isNull());
  }
  EXPECT_EQ(cache.decodes(), 1);
}

// The camera writes every photo to the same file; a download arrives after
// its picture was first asked for.
TEST(ImageCache, AFileWrittenAnewIsDecodedAnew) {
  testing_support::TempFolder folder;
  const auto file = folder.path() / "camera.png";
  ImageCache cache;
  EXPECT_TRUE(cache.image(file).isNull());
  cache.beginFrame();
  EXPECT_TRUE(cache.image(file).isNull());
  EXPECT_EQ(cache.decodes(), 0) << "a missing file is not tried again and again";

  write(file, Qt::red, 8);
  cache.beginFrame();
  EXPECT_EQ(middle(cache.image(file)), QColor(Qt::red));
  EXPECT_LT(qAlpha(cache.mask(file).pixel(4, 4)), 200) << "red is a dim mask";

  write(file, Qt::white, 9);
  cache.beginFrame();
  EXPECT_EQ(middle(cache.image(file)), QColor(Qt::white));
  EXPECT_EQ(cache.image(file).width(), 9);
  EXPECT_EQ(qAlpha(cache.mask(file).pixel(4, 4)), 255) << "the mask follows the new picture";

  std::filesystem::remove(file);
  cache.beginFrame();
  EXPECT_TRUE(cache.image(file).isNull());
  EXPECT_EQ(cache.decodes(), 2);
}

// Within one frame a file is looked at once: a picture drawn many times in
// a frame costs one look at the disk.
TEST(ImageCache, LooksAtAFileOnceAFrame) {
  testing_support::TempFolder folder;
  const auto file = folder.path() / "sheet.png";
  write(file, Qt::red, 8);
  ImageCache cache;
  cache.beginFrame();
  EXPECT_EQ(middle(cache.image(file)), QColor(Qt::red));
  write(file, Qt::blue, 10);
  EXPECT_EQ(middle(cache.image(file)), QColor(Qt::red)) << "the same frame";
  cache.beginFrame();
  EXPECT_EQ(middle(cache.image(file)), QColor(Qt::blue));
}

// The pictures a frame will show, asked for before it is painted, are
// decoded together; painting them then decodes nothing more, and a file
// written anew is wanted again.
TEST(ImageCache, WantedFilesAreDecodedTogetherBeforeTheyAreDrawn) {
  testing_support::TempFolder folder;
  const auto red = folder.path() / "red.png";
  const auto blue = folder.path() / "blue.png";
  write(red, Qt::red, 8);
  write(blue, Qt::blue, 8);
  ImageCache cache;
  cache.beginFrame();
  cache.want(red);
  cache.want(blue);
  cache.want(red);
  cache.want(folder.path() / "missing.png");
  cache.decodeWanted();
  EXPECT_EQ(cache.decodes(), 2);
  EXPECT_EQ(middle(cache.image(red)), QColor(Qt::red));
  EXPECT_EQ(middle(cache.image(blue)), QColor(Qt::blue));
  EXPECT_TRUE(cache.image(folder.path() / "missing.png").isNull());
  EXPECT_EQ(cache.decodes(), 2) << "drawn after being wanted: decoded once";

  write(blue, Qt::green, 9);
  cache.beginFrame();
  cache.want(red);
  cache.want(blue);
  cache.decodeWanted();
  EXPECT_EQ(middle(cache.image(blue)), QColor(Qt::green));
  EXPECT_EQ(cache.decodes(), 3);
}

}  // namespace
}  // namespace desktop::testing

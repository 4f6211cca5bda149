// Video frames turned into pictures on the processor, as the video surface
// shows them.

#include <cstring>

#include <gtest/gtest.h>

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include "platform/qt/media/video_surface.hpp"

namespace desktop::testing {
namespace {

// Writes small video frames byte by byte and checks the pixels that videoFrameToImage() makes of
// them. One parameterised test runs for each YUV layout listed in Formats, and two plain tests
// cover an RGB frame and an invalid one. A frame is mapped, filled and unmapped before it is
// converted.
struct YuvCase {
  const char* name;
  QVideoFrameFormat::PixelFormat format;
};

class VideoFrameConversion : public ::testing::TestWithParam<YuvCase> {};

// The last argument names each run after its layout, such as NV12, instead of by its index.
INSTANTIATE_TEST_SUITE_P(Formats, VideoFrameConversion,
                         ::testing::Values(YuvCase{"YUV420P", QVideoFrameFormat::Format_YUV420P},
                                           YuvCase{"YV12", QVideoFrameFormat::Format_YV12},
                                           YuvCase{"NV12", QVideoFrameFormat::Format_NV12},
                                           YuvCase{"NV21", QVideoFrameFormat::Format_NV21}),
                         [](const auto& param) { return std::string(param.param.name); });

// A frame whose left half is red and right half blue (BT.601 limited range)
// comes out red and blue, in each plane layout.
TEST_P(VideoFrameConversion, YuvFramesKeepTheirColours) {
  const QVideoFrameFormat::PixelFormat format = GetParam().format;
  // The colours meet at x = 4, an even column, so no 2 x 2 chroma block holds both.
  constexpr int kWidth = 8;
  constexpr int kHeight = 4;
  QVideoFrame frame(QVideoFrameFormat(QSize(kWidth, kHeight), format));
  ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
  struct Yuv {
    int y, u, v;
  };
  // Red is high in v and blue in u, so swapped chroma shows up as a wrong colour.
  const Yuv red{81, 90, 240};
  const Yuv blue{41, 240, 110};
  const bool planar = format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_YV12;
  const bool uFirst = format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_NV12;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Yuv& c = x < kWidth / 2 ? red : blue;
      // Rows are found by bytesPerLine, since a row in memory may be longer than its pixels.
      frame.bits(0)[y * frame.bytesPerLine(0) + x] = static_cast<uchar>(c.y);
      // Chroma has one sample per 2 x 2 block, written at the block's even corner: 4 x 2 samples
      // for this frame.
      if (y % 2 != 0 || x % 2 != 0) continue;
      if (planar) {
        const int at = (y / 2) * frame.bytesPerLine(1) + x / 2;
        frame.bits(uFirst ? 1 : 2)[at] = static_cast<uchar>(c.u);
        frame.bits(uFirst ? 2 : 1)[(y / 2) * frame.bytesPerLine(2) + x / 2] = static_cast<uchar>(c.v);
      } else {
        // x is not halved here, as each block takes two neighbouring bytes: the block at x = 6
        // uses bytes 6 and 7 of its row.
        uchar* pair = frame.bits(1) + (y / 2) * frame.bytesPerLine(1) + x;
        pair[0] = static_cast<uchar>(uFirst ? c.u : c.v);
        pair[1] = static_cast<uchar>(uFirst ? c.v : c.u);
      }
    }
  }
  frame.unmap();

  const QImage image = videoFrameToImage(frame);
  ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
  // Allows 6 steps per channel for rounding in the conversion.
  const auto near = [](QColor got, QColor want) {
    return std::abs(got.red() - want.red()) <= 6 && std::abs(got.green() - want.green()) <= 6 &&
           std::abs(got.blue() - want.blue()) <= 6;
  };
  EXPECT_TRUE(near(image.pixelColor(1, 1), Qt::red)) << image.pixelColor(1, 1).name().toStdString();
  EXPECT_TRUE(near(image.pixelColor(6, 2), Qt::blue)) << image.pixelColor(6, 2).name().toStdString();
}

TEST(VideoFrameConversion, RgbFramesComeAsTheyAre) {
  QVideoFrame frame(QVideoFrameFormat(QSize(4, 2), QVideoFrameFormat::Format_BGRX8888));
  ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      uchar* pixel = frame.bits(0) + y * frame.bytesPerLine(0) + x * 4;
      const uchar bytes[4] = {0xc0, 0x80, 0x20, 0xff};  // B, G, R, X
      std::memcpy(pixel, bytes, 4);
    }
  }
  frame.unmap();
  const QImage image = videoFrameToImage(frame);
  ASSERT_FALSE(image.isNull());
  // Three different channel values, so any exchange of red, green and blue would be noticed.
  EXPECT_EQ(image.pixelColor(2, 1), QColor(0x20, 0x80, 0xc0));
}

TEST(VideoFrameConversion, AnInvalidFrameGivesNoPicture) {
  EXPECT_TRUE(videoFrameToImage(QVideoFrame()).isNull());
}

}  // namespace
}  // namespace desktop::testing

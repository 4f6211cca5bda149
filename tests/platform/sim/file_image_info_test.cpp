/*
 * Writes small files to a temporary folder and checks the pixel size read from their headers, or
 * nullopt when a header is cut short, is no image or is absent.
 */
#include "platform/image_headers/file_image_info.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/sim/jpeg_file.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// The signature and IHDR chunk of a PNG of 300 x 2 pixels; nothing after.
const std::string kPngHead = std::string("\x89PNG\r\n\x1A\n", 8) +
                             std::string("\0\0\0\x0DIHDR\0\0\x01\x2C\0\0\0\x02\x08\x06\0\0\0", 21);

TEST(FileImageInfo, ReadsPngAndJpegSizesAndRejectsTheRest) {
  const testing_support::TempFolder temp;
  const image_headers::FileImageInfo info;

  writeBytes(temp / "wide.png", kPngHead);
  // The width bytes 01 2C make 256 + 44 = 300. No pixel data follows, so the header alone must be
  // enough.
  EXPECT_EQ(info.pixelSize(temp / "wide.png"), (port::PixelSize{300, 2}));

  ASSERT_TRUE(sim::writeJpeg(temp / "photo.jpg", 123, 45));
  EXPECT_EQ(info.pixelSize(temp / "photo.jpg"), (port::PixelSize{123, 45}));

  // A JPEG whose frame header comes after an APP segment and fill bytes.
  writeBytes(temp / "app.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x04\xAB\xCD\xFF\xFF\xC2\x00\x11\x08"
                                           "\x01\xE0\x02\x80",
                                           18));
  // The APP length of 4 counts its own two bytes, so only AB CD is skipped. After the extra FF
  // comes the C2 frame header, height first: 01 E0 is 480, 02 80 is 640.
  EXPECT_EQ(info.pixelSize(temp / "app.jpg"), (port::PixelSize{640, 480}));

  // Twenty bytes take in the width but stop just before the height.
  writeBytes(temp / "truncated.png", kPngHead.substr(0, 20));
  writeBytes(temp / "text.png", "not an image at all");
  // The scan marker DA comes before any frame header, so no size can be found.
  writeBytes(temp / "scan-first.jpg", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6));
  for (const char* name : {"truncated.png", "text.png", "scan-first.jpg", "missing.png"}) {
    EXPECT_EQ(info.pixelSize(temp / name), std::nullopt) << name;
  }
}

}  // namespace

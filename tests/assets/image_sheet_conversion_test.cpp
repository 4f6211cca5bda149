/*
 * Builds the engine's sheet for every descriptor in the catalogue and compares it with the record
 * it was made from: image file, content size, and the name and rectangle of each frame.
 */
#include "assets/image_sheet_conversion.hpp"

#include <gtest/gtest.h>

#include "assets/sheets.hpp"

namespace assets {
namespace {

TEST(ImageSheetConversion, EngineSheetHasTheBaseFileAndEveryFrameByNumber) {
  for (const SheetDescriptor& d : allSheets()) {
    const engine::SheetPtr sheet = makeImageSheet(d);
    ASSERT_NE(sheet, nullptr);
    const SheetRecord& record = d.getSheet();
    EXPECT_EQ(sheet->file(), d.imageFile());
    EXPECT_EQ(sheet->contentWidth(), record.sheetContentWidth);
    EXPECT_EQ(sheet->contentHeight(), record.sheetContentHeight);
    ASSERT_EQ(sheet->frameCount(), static_cast<int>(record.frames.size()));
    for (int n = 1; n <= sheet->frameCount(); ++n) {
      // Engine frames count from 1 and the record's vector from 0, so engine frame 1 is compared
      // with record.frames[0] and frame n with index n - 1.
      const SheetFrame& want = record.frames[static_cast<std::size_t>(n - 1)];
      const engine::ImageSheet::Frame* got = sheet->frame(n);
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->name, want.name);
      EXPECT_EQ(got->x, want.x);
      EXPECT_EQ(got->y, want.y);
      EXPECT_EQ(got->width, want.width);
      EXPECT_EQ(got->height, want.height);
    }
  }
  EXPECT_EQ(makeImageSheet(sheet4gfx())->frameNumber("HVX_logo_305x388"), 1);
}

}  // namespace
}  // namespace assets

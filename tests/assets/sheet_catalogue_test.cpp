/*
 * Pins the catalogue of image sheets: lookup by number and by name, frame numbering, rectangles,
 * trim fields and image file names. Some tests compare fixed rows from the tables here, others
 * walk allSheets() and check a rule on each frame. Frame numbers start at 1 while the vectors
 * holding the frames start at 0, so the two differ by one throughout. sheet() is the shared way
 * from a sheet number to its descriptor.
 */
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "assets/sheets.hpp"

namespace assets {
namespace {

// Gives the descriptor for a sheet number. An unknown number is reported by EXPECT, since ASSERT
// cannot be used in a function that returns a value, and sheet 1 is then returned so that the
// reference stays valid.
const SheetDescriptor& sheet(int number) {
  const SheetDescriptor* found = sheetInfo(number);
  EXPECT_NE(found, nullptr) << "sheet " << number;
  return found != nullptr ? *found : sheet1gfx();
}

TEST(SheetCatalogue, SheetsHaveTheirFrameCountsAndContentSizes) {
  struct Row {
    int sheet;
    std::size_t frames;
    int contentSize;
  };
  const Row rows[] = {{1, 41, 512}, {2, 26, 512}, {3, 51, 512}, {4, 20, 512}, {5, 19, 512},
                      {6, 20, 512}, {7, 38, 512}, {8, 3, 256},  {9, 12, 512}};
  ASSERT_EQ(allSheets().size(), std::size(rows));
  for (const Row& row : rows) {
    const SheetRecord& record = sheet(row.sheet).getSheet();
    EXPECT_EQ(record.frames.size(), row.frames) << "sheet " << row.sheet;
    EXPECT_EQ(record.sheetContentWidth, row.contentSize) << "sheet " << row.sheet;
    EXPECT_EQ(record.sheetContentHeight, row.contentSize) << "sheet " << row.sheet;
  }
}

TEST(SheetCatalogue, LookupByNumberCoversOneToNine) {
  EXPECT_EQ(sheetInfo(0), nullptr);
  EXPECT_EQ(sheetInfo(10), nullptr);
  EXPECT_EQ(sheetInfo(-1), nullptr);
  for (int n = 1; n <= kSheetCount; ++n) {
    EXPECT_EQ(sheet(n).number(), n);
    // Compares addresses: the lookup has to hand out the very object stored in allSheets(), at
    // index n - 1, not an equal copy.
    EXPECT_EQ(&sheet(n), &allSheets()[static_cast<std::size_t>(n - 1)]);
  }
  EXPECT_EQ(&sheet4gfx(), sheetInfo(4));
  EXPECT_EQ(&sheet9gfx(), sheetInfo(9));
}

TEST(SheetCatalogue, NamesAndImageFilesFollowTheSheetNumber) {
  EXPECT_EQ(sheet3gfx().name(), "sheet3gfx");
  EXPECT_EQ(sheet1gfx().imageFile(), "gfx/sheet1gfx.png");
  EXPECT_EQ(sheet8gfx().imageFile(Scale::base), "gfx/sheet8gfx.png");
  EXPECT_EQ(sheet8gfx().imageFile(Scale::x2), "gfx/sheet8gfx@2x.png");
  EXPECT_EQ(sheet9gfx().imageFile(Scale::x4), "gfx/sheet9gfx@4x.png");
}

// Frame n is the n-th name in byte order, and the name table agrees.
TEST(SheetCatalogue, FramesAreNumberedByByteOrderOfNames) {
  for (const SheetDescriptor& d : allSheets()) {
    const auto& frames = d.getSheet().frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (i > 0) {
        // Strictly less, so a name that occurs twice in one sheet fails too. Upper case sorts
        // before lower case in byte order, which is why HVX_logo_305x388 is frame 1 of sheet 4 and
        // accept_down@2x is frame 2.
        EXPECT_LT(frames[i - 1].name, frames[i].name) << d.name() << " frame " << i + 1;
      }
      EXPECT_EQ(d.getFrameIndex(frames[i].name), static_cast<int>(i) + 1) << d.name();
    }
  }
  EXPECT_EQ(sheet4gfx().getFrameIndex("HVX_logo_305x388"), 1);
  EXPECT_EQ(sheet4gfx().getFrameIndex("accept_down@2x"), 2);
}

TEST(SheetCatalogue, SpinnerFramesAreTwentyToTwentySevenOfSheetOne) {
  for (int i = 0; i < 8; ++i) {
    const std::string name = "loading_0000" + std::to_string(i);
    // The digit at the end is the offset from frame 20: loading_00000 is frame 20 and
    // loading_00007 is frame 27, each 21 by 25.
    EXPECT_EQ(sheet1gfx().getFrameData(name), (FrameData{20 + i, 21, 25})) << name;
  }
}

TEST(SheetCatalogue, FixedFramesKeepTheirRectanglesAndTrimFields) {
  struct Row {
    int sheet;
    int number;
    SheetFrame frame;
  };
  const Row rows[] = {
      {1, 16, {"header_keel@2x", 2, 2, 420, 38, std::nullopt}},
      {1, 20, {"loading_00000", 448, 229, 21, 25, std::nullopt}},
      {1, 39, {"title@2x", 2, 43, 420, 26, std::nullopt}},
      {6, 7, {"event_guard_box@2x", 0, 54, 316, 84, Trim{0, 0, 316, 84}}},
      {6, 18, {"star_3@2x", 231, 139, 27, 26, Trim{0, 0, 27, 26}}},
      {8, 3, {"no_job_accepted@2x", 0, 0, 146, 167, Trim{0, 0, 146, 167}}},
  };
  for (const Row& row : rows) {
    const auto& frames = sheet(row.sheet).getSheet().frames;
    ASSERT_GE(frames.size(), static_cast<std::size_t>(row.number));
    EXPECT_EQ(frames[static_cast<std::size_t>(row.number - 1)], row.frame)
        << "sheet " << row.sheet << " frame " << row.number;
  }
}

// Only sheets 6 and 8 carry trim fields, and they never trim.
TEST(SheetCatalogue, TrimFieldsOnlyOnSheetsSixAndEightAndUntrimmed) {
  for (const SheetDescriptor& d : allSheets()) {
    const bool trimmed = d.number() == 6 || d.number() == 8;
    for (const SheetFrame& f : d.getSheet().frames) {
      ASSERT_EQ(f.trim.has_value(), trimmed) << d.name() << " " << f.name;
      if (f.trim) {
        EXPECT_EQ(*f.trim, (Trim{0, 0, f.width, f.height})) << d.name() << " " << f.name;
      }
    }
  }
}

TEST(SheetCatalogue, FramesLieInsideTheSheetAtLeastAPixelApart) {
  for (const SheetDescriptor& d : allSheets()) {
    const SheetRecord& r = d.getSheet();
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
      const SheetFrame& a = r.frames[i];
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= r.sheetContentWidth &&
                  a.y + a.height <= r.sheetContentHeight)
          << d.name() << " " << a.name;
      for (std::size_t j = i + 1; j < r.frames.size(); ++j) {
        const SheetFrame& b = r.frames[j];
        // Two rectangles are apart when a gap lies between them on at least one axis. The
        // comparison is strict, so edges that meet count as touching. On sheet 1, header_keel@2x
        // ends at y 2 + 38 = 40 and title@2x starts at 43, so they pass although they share the
        // same x range.
        const bool apart = a.x + a.width < b.x || b.x + b.width < a.x ||
                           a.y + a.height < b.y || b.y + b.height < a.y;
        EXPECT_TRUE(apart) << d.name() << ": " << a.name << " touches " << b.name;
      }
    }
  }
}

// The sheet images are drawn to these layouts: a packing change moves frames
// under the art, so it must come with redrawn images and new fingerprints.
TEST(SheetCatalogue, LayoutsAreTheOnesTheArtIsDrawnTo) {
  // One value for each sheet, in order of sheet number; a new sheet needs its own entry here,
  // because the loop indexes with number() - 1.
  const std::uint64_t fingerprints[] = {
      10428886031567761702u,
      7877025956204579269u,
      7107104637037884679u,
      17405064711682090813u,
      11546965632737508114u,
      12551593788818853565u,
      4254950881951237945u,
      4743035442497545750u,
      1810574774966000743u,
  };
  for (const SheetDescriptor& d : allSheets()) {
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a over every x and y
    for (const SheetFrame& f : d.getSheet().frames) {
      for (const int v : {f.x, f.y}) {
        // Folds in a whole coordinate per step, as 32 unsigned bits, and lets the product wrap at
        // 64 bits. The result depends on the order of the frames and on x coming before y; names
        // and sizes are not part of it.
        hash = (hash ^ static_cast<std::uint32_t>(v)) * 1099511628211u;
      }
    }
    EXPECT_EQ(hash, fingerprints[d.number() - 1]) << d.name();
  }
}

TEST(SheetCatalogue, SameNameInSeveralSheetsIsASeparateFrame) {
  struct Row {
    int sheet;
    std::string_view name;
    FrameData data;
  };
  // A name alone does not identify a frame: divider@2x is frame 12 at 307 by 1 on sheets 4 and 5
  // but frame 3 at 309 by 2 on sheet 6.
  const Row rows[] = {
      {1, "back_up@2x", {4, 59, 51}},    {7, "back_up@2x", {4, 59, 51}},
      {3, "list_up@2x", {32, 32, 32}},   {4, "list_up@2x", {15, 60, 51}},
      {4, "divider@2x", {12, 307, 1}},   {5, "divider@2x", {12, 307, 1}},
      {6, "divider@2x", {3, 309, 2}},    {1, "back_btn_up@2x", {2, 9, 16}},
      {3, "back_btn_up@2x", {4, 32, 32}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(sheet(row.sheet).getFrameData(row.name), row.data)
        << "sheet " << row.sheet << " " << row.name;
  }
}

TEST(SheetCatalogue, SpotCheckedFramesHaveTheirNumbersAndSizes) {
  struct Row {
    int sheet;
    std::string_view name;
    FrameData data;
  };
  const Row rows[] = {
      {1, "back_btn_down@2x", {1, 9, 16}},
      {1, "update_up@2x", {41, 71, 51}},
      {2, "cancelled@2x", {13, 211, 75}},
      {2, "submit_up@2x", {26, 307, 35}},
      {3, "segment_divider", {44, 1, 26}},
      {3, "slider_footer@2x", {51, 420, 103}},
      {4, "cancel__long_btn_up@2x", {9, 307, 35}},
      {4, "wheel_top@2x", {20, 320, 222}},
      {5, "editl_small_btn_down@2x", {13, 152, 29}},
      {5, "no_promotions@2x", {15, 144, 166}},
      {6, "addcard__long_btn_down@2x", {1, 309, 36}},
      {6, "rph_box_line@2x", {14, 86, 107}},
      {7, "dot_up@2x", {16, 6, 7}},
      {7, "thank_you@2x", {38, 144, 166}},
      {8, "completed_icon@2x", {1, 94, 19}},
      {8, "in_progress_icon@2x", {2, 94, 19}},
      {9, "forgot_box@2x", {2, 314, 49}},
      {9, "signup_longbox_guard_up@2x", {12, 300, 50}},
  };
  for (const Row& row : rows) {
    const SheetDescriptor& d = sheet(row.sheet);
    // The combined record and the three single lookups must agree for the same name.
    EXPECT_EQ(d.getFrameData(row.name), row.data) << d.name() << " " << row.name;
    EXPECT_EQ(d.getFrameIndex(row.name), row.data.number) << d.name() << " " << row.name;
    EXPECT_EQ(d.getFrameWidth(row.name), row.data.width) << d.name() << " " << row.name;
    EXPECT_EQ(d.getFrameHeight(row.name), row.data.height) << d.name() << " " << row.name;
  }
}

TEST(SheetCatalogue, UnknownNamesHaveNoFrame) {
  // Names match exactly and within one sheet. The rows try an empty name, a missing @2x, different
  // case, a trailing space, and forgot_box@2x, which is on sheet 9 but not on 8.
  const std::pair<int, std::string_view> rows[] = {
      {1, ""},  {1, "title"},          {1, "Title@2x"},      {4, "hvx_logo_305x388"},
      {8, "forgot_box@2x"}, {3, "list_up@2x "}, {6, "back_up@2x"},
  };
  for (const auto& [n, name] : rows) {
    EXPECT_EQ(sheet(n).getFrameIndex(name), std::nullopt) << "sheet " << n << " '" << name << "'";
    EXPECT_EQ(sheet(n).getFrameData(name), FrameData{}) << "sheet " << n << " '" << name << "'";
  }
}

}  // namespace
}  // namespace assets

// The drawn art in the build's resource directory: every sheet frame, plain
// image, policy page, font and the intro video, at the sizes the screens
// use.

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "assets/sheets.hpp"

namespace {

// The build passes the resource directory in as a macro; the files below are named relative to it.
const std::filesystem::path kResources = ART_RESOURCE_DIR;

// The order matters: the base stands at index 0, and the comparison across resolutions measures
// the other two against it.
constexpr std::array<std::pair<assets::Scale, int>, 3> kScales{{
    {assets::Scale::base, 1}, {assets::Scale::x2, 2}, {assets::Scale::x4, 4}}};

QImage load(const std::filesystem::path& file) {
  QImage image(QString::fromStdString(file.string()));
  // One pixel format for all images lets the callers read scan lines as QRgb and compare copies. A
  // file that cannot be read comes back as a null image, which the caller has to check.
  return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// The mean of each channel (alpha weighted) over the rectangle, and whether
// any pixel in it is visible.
struct Coverage {
  std::array<double, 4> mean{};
  bool visible = false;
};

// Colours are weighted by alpha but divided by the count of all pixels, so the unseen colour of a
// transparent pixel does not matter: one opaque red pixel beside one transparent pixel gives a
// mean red and a mean alpha of 127.5. The rectangle must lie inside the image and hold at least
// one pixel, since n is the divisor.
Coverage cover(const QImage& image, int x, int y, int w, int h) {
  Coverage c;
  double n = 0;
  for (int row = y; row < y + h; ++row) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    for (int col = x; col < x + w; ++col) {
      const QRgb px = line[col];
      const double a = qAlpha(px) / 255.0;
      c.mean[0] += qRed(px) * a;
      c.mean[1] += qGreen(px) * a;
      c.mean[2] += qBlue(px) * a;
      c.mean[3] += qAlpha(px);
      if (qAlpha(px) > 0) c.visible = true;
      n += 1;
    }
  }
  for (double& v : c.mean) v /= n;
  return c;
}

std::string describe(const assets::SheetDescriptor& sheet, const assets::SheetFrame& frame, int scale) {
  return sheet.name() + " " + frame.name + " x" + std::to_string(scale);
}

TEST(SheetArt, EverySheetIsDrawnAtItsThreeSizes) {
  for (const assets::SheetDescriptor& sheet : assets::allSheets()) {
    for (const auto& [scale, factor] : kScales) {
      const QImage image = load(kResources / sheet.imageFile(scale));
      ASSERT_FALSE(image.isNull()) << sheet.imageFile(scale);
      // A sheet's content size is given for the base scale, so the larger images must be exactly
      // two and four times as wide and high.
      EXPECT_EQ(image.width(), sheet.getSheet().sheetContentWidth * factor) << sheet.imageFile(scale);
      EXPECT_EQ(image.height(), sheet.getSheet().sheetContentHeight * factor) << sheet.imageFile(scale);
    }
  }
}

// Each frame shows something in its rectangle at every resolution, and the
// three resolutions show the same picture (their mean colours agree).
TEST(SheetArt, EveryFrameIsDrawnAndAgreesAcrossResolutions) {
  for (const assets::SheetDescriptor& sheet : assets::allSheets()) {
    std::array<QImage, 3> images;
    for (std::size_t i = 0; i < kScales.size(); ++i) images[i] = load(kResources / sheet.imageFile(kScales[i].first));
    for (const QImage& image : images) ASSERT_FALSE(image.isNull()) << sheet.name();
    for (const assets::SheetFrame& frame : sheet.getSheet().frames) {
      std::array<Coverage, 3> seen;
      for (std::size_t i = 0; i < kScales.size(); ++i) {
        const int f = kScales[i].second;
        // Scaling the frame's rectangle by the image's own factor picks the same part of the
        // drawing at each resolution.
        seen[i] = cover(images[i], frame.x * f, frame.y * f, frame.width * f, frame.height * f);
        EXPECT_TRUE(seen[i].visible) << describe(sheet, frame, f) << " is fully transparent";
      }
      for (std::size_t i = 1; i < kScales.size(); ++i) {
        for (std::size_t ch = 0; ch < 4; ++ch) {
          // The tolerance of 16 on a scale of 0 to 255 leaves room for edges that come out
          // differently at each size.
          EXPECT_NEAR(seen[i].mean[ch], seen[0].mean[ch], 16.0)
              << describe(sheet, frame, kScales[i].second) << " differs from the base, channel " << ch;
        }
      }
    }
  }
}

// Frames that share a name in different sheets are each drawn at their own
// size; the spinner's eight frames differ from one another.
TEST(SheetArt, SpinnerFramesEachShowAStep) {
  const assets::SheetDescriptor& sheet = *assets::sheetInfo(1);
  const QImage image = load(kResources / sheet.imageFile(assets::Scale::x2));
  ASSERT_FALSE(image.isNull());
  std::vector<QImage> steps;
  for (int n = 0; n < 8; ++n) {
    // The spinner's frames are expected at places 19 to 26 of the list, counted from 0; the name
    // check below stops the test when the sheet's order has changed.
    const assets::SheetFrame& frame = sheet.getSheet().frames.at(static_cast<std::size_t>(19 + n));
    ASSERT_EQ(frame.name, "loading_0000" + std::to_string(n));
    steps.push_back(image.copy(frame.x * 2, frame.y * 2, frame.width * 2, frame.height * 2));
  }
  for (int n = 0; n < 8; ++n) {
    // Each step is compared with the one after it, and the modulo pairs step 7 with step 0, where
    // the animation starts over.
    EXPECT_NE(steps[static_cast<std::size_t>(n)], steps[static_cast<std::size_t>((n + 1) % 8)]) << "step " << n;
  }
}

// A pressed or selected frame looks different from its normal frame.
TEST(SheetArt, PressedFramesDifferFromNormalOnes) {
  for (const assets::SheetDescriptor& sheet : assets::allSheets()) {
    const QImage image = load(kResources / sheet.imageFile(assets::Scale::base));
    ASSERT_FALSE(image.isNull());
    for (const assets::SheetFrame& frame : sheet.getSheet().frames) {
      std::string normal;
      if (const auto at = frame.name.find("_down@2x"); at != std::string::npos) {
        // For example, "cancel_down@2x" is compared with "cancel_up@2x".
        normal = frame.name.substr(0, at) + "_up@2x";
      } else if (const auto s = frame.name.find("segment_s@2x"); s != std::string::npos) {
        // Whatever stands before "segment_s@2x" is kept, so each selected segment finds the normal
        // one of its own kind.
        normal = frame.name.substr(0, s) + "segment@2x";
      } else if (frame.name == "sidemenu_option_pressed@2x") {
        normal = "sidemenu_option_up@2x";
      } else {
        continue;
      }
      const auto number = sheet.getFrameIndex(normal);
      ASSERT_TRUE(number) << sheet.name() << " has no " << normal;
      // getFrameIndex counts from 1, the list of frames from 0.
      const assets::SheetFrame& up = sheet.getSheet().frames.at(static_cast<std::size_t>(*number - 1));
      // QImage compares size as well as pixels, so a pair of unequal size passes as different.
      EXPECT_NE(image.copy(frame.x, frame.y, frame.width, frame.height),
                image.copy(up.x, up.y, up.width, up.height))
          << sheet.name() << " " << frame.name;
    }
  }
}

// The sizes are in units and may be fractions; expectImage turns them into whole pixels for each
// scale.
struct Plain {
  const char* file;
  double width;
  double height;
};

// Every single image with its size in units.
const Plain kPlainImages[] = {
    {"gfx/bg_blur.png", 420, 610},
    {"gfx/splash_bg.png", 420, 610},
    {"gfx/bg_sidemenu.png", 420, 610},
    {"gfx/notification_box.png", 254, 256},
    {"gfx/credit_card_box.png", 300, 190},
    {"gfx/event_details_guard_box.png", 320, 607},
    {"gfx/order_details_list.png", 320, 760},
    {"gfx/profile_guard_box.png", 320, 153},
    {"gfx/support_textfield.png", 307, 120},
    {"gfx/photo_directions.png", 299, 329},
    {"gfx/insurance.png", 318, 412.5},
    {"gfx/avatar_mask_small.png", 200, 200},
    {"gfx/avatar_default.png", 97, 97},
    {"gfx/avatar_default_small.png", 56, 56},
    {"gfx/guard_photo.png", 320, 260},
    {"gfx/security_photo.png", 320, 260},
    {"gfx/armed_photo.png", 320, 260},
    {"gfx/placeholder_pic@2x.png", 46, 46},
    {"gfx/placeholder_doc@2x.png", 46, 46},
    {"gfx/placeholder_badge@2x.png", 46, 46},
    {"gfx/cancel1.png", 328.5, 268},
};

std::filesystem::path scaled(const std::filesystem::path& file, int factor) {
  if (factor == 1) return file;
  std::filesystem::path name = file.stem();
  name += "@" + std::to_string(factor) + "x";
  name += file.extension();
  return file.parent_path() / name;
}

void expectImage(const std::filesystem::path& file, double width, double height) {
  for (const auto& [scale, factor] : kScales) {
    const std::filesystem::path path = scaled(file, factor);
    const QImage image = load(kResources / path);
    // The assertion leaves only this helper, at the first scale that cannot be loaded; the caller
    // goes on with its next image.
    ASSERT_FALSE(image.isNull()) << path;
    EXPECT_EQ(image.width(), std::lround(width * factor)) << path;
    // Rounding comes after scaling: a height of 412.5 units needs 413, 825 and 1650 pixels.
    EXPECT_EQ(image.height(), std::lround(height * factor)) << path;
    EXPECT_TRUE(cover(image, 0, 0, image.width(), image.height()).visible) << path << " is empty";
  }
}

TEST(PlainArt, EveryImageIsDrawnAtItsSize) {
  for (const Plain& plain : kPlainImages) expectImage(plain.file, plain.width, plain.height);
}

TEST(PlainArt, PolicyPagesAreAllThere) {
  struct Pages { const char* stem; const char* ext; int count; double width; double height; };
  const Pages documents[] = {
      {"gfx/terms", ".jpg", 25, 289.8, 391.8},
      {"gfx/privacy", ".png", 4, 329.5, 450.5},
      {"gfx/cancel", ".png", 1, 328.5, 268},
  };
  for (const Pages& doc : documents) {
    for (int i = 1; i <= doc.count; ++i) {
      expectImage(std::string(doc.stem) + std::to_string(i) + doc.ext, doc.width, doc.height);
    }
    // Pages are numbered from 1, so the file one past the count, such as gfx/terms26.jpg, must not
    // exist. A changed number of pages has to be entered in the table above.
    EXPECT_FALSE(std::filesystem::exists(kResources / (std::string(doc.stem) + std::to_string(doc.count + 1) + doc.ext)))
        << doc.stem << " has a page too many";
  }
}

// Where a page's text lies, in units of the page: the leftmost and the
// lowest pixel of light text (the running text is light on the dark ground).
struct TextExtent {
  // Both start values lie outside a page, so the first light pixel replaces them. Without light
  // text, bottom stays at -1 and a page that is not the last fails the three-fifths check.
  double left = 1e9;
  double bottom = -1;
};

// The page has to come from load, because its rows are read as QRgb.
TextExtent textExtent(const QImage& page, double unitsPerPixel) {
  TextExtent e;
  for (int y = 0; y < page.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
    for (int x = 0; x < page.width(); ++x) {
      if (qGray(line[x]) > 150) {
        e.left = std::min(e.left, x * unitsPerPixel);
        e.bottom = std::max(e.bottom, y * unitsPerPixel);
      }
    }
  }
  return e;
}

TEST(PlainArt, PolicyPagesReadAsOneDocumentInOneColumn) {
  struct Pages { const char* stem; const char* ext; int count; double width; double height; };
  const Pages documents[] = {
      {"gfx/terms", ".jpg", 25, 289.8, 391.8},
      {"gfx/privacy", ".png", 4, 329.5, 450.5},
  };
  std::vector<double> columnLefts;  // from the page's middle
  for (const Pages& doc : documents) {
    for (int i = 1; i <= doc.count; ++i) {
      SCOPED_TRACE(std::string(doc.stem) + std::to_string(i));
      const QImage page = load(kResources / (std::string(doc.stem) + std::to_string(i) + doc.ext));
      ASSERT_FALSE(page.isNull());
      const TextExtent text = textExtent(page, doc.width / page.width());
      // Only the first page of each document is measured, and from the page's middle, because the
      // widths differ: the middles lie at 144.9 and 164.75 units, so equal columns have left edges
      // 19.85 units apart.
      if (i == 1) columnLefts.push_back(doc.width / 2 - text.left);
      // The text runs on from page to page: no page but the last stops
      // before three fifths of its height (a page breaks between sentences,
      // and a heading moves on with its paragraph).
      if (i < doc.count) {
        // The limit is 235.08 units for the terms and 270.3 for the privacy pages.
        EXPECT_GT(text.bottom, doc.height * 3 / 5);
      }
    }
  }
  // The same column on every document, whatever the width of its pages.
  ASSERT_EQ(columnLefts.size(), 2u);
  EXPECT_NEAR(columnLefts[0], columnLefts[1], 4);
}

// Each policy reads as one document: one text size throughout, and no page
// that breaks off in the middle of a sentence (the words of each page as
// drawn lie beside the pages).
TEST(PlainArt, EachPolicyHasOneSizeAndBreaksBetweenSentences) {
  QFile file(QString::fromStdString((kResources / "gfx/policy_words.json").string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject words = QJsonDocument::fromJson(file.readAll()).object();
  for (const char* doc : {"terms", "privacy", "cancel"}) {
    SCOPED_TRACE(doc);
    std::vector<double> sizes;
    // Qt gives empty objects and arrays for missing keys and unreadable JSON, so such a file fails
    // the check for empty pages below instead of passing unseen.
    const QJsonArray pages = words[doc].toObject()["pages"].toArray();
    ASSERT_FALSE(pages.isEmpty());
    for (qsizetype i = 0; i < pages.size(); ++i) {
      const QJsonArray lines = pages[i].toArray();
      ASSERT_FALSE(lines.isEmpty()) << "page " << i + 1 << " is empty";
      for (const auto& line : lines) {
        // Headings may have a size of their own, so only the running text is collected.
        if (!line.toObject()["heading"].toBool()) sizes.push_back(line.toObject()["size"].toDouble());
      }
      // The last page has no page after it, so the rules for a page break do not apply.
      if (i + 1 == pages.size()) continue;
      const QJsonObject last = lines.last().toObject();
      EXPECT_FALSE(last["heading"].toBool()) << "page " << i + 1 << " ends on a heading";
      const QString text = last["text"].toString().trimmed();
      // A closing bracket counts as an end too. A line without any of these marks passes only when
      // it is flagged as the end of its paragraph.
      const bool sentenceEnds = !text.isEmpty() && QStringLiteral(".!?)").contains(text.back());
      EXPECT_TRUE(last["endsParagraph"].toBool() || sentenceEnds)
          << "page " << i + 1 << " ends mid-sentence: " << text.toStdString();
    }
    ASSERT_FALSE(sizes.empty());
    // Comparing each size with the first is enough to show that all are equal.
    for (const double size : sizes) EXPECT_DOUBLE_EQ(size, sizes.front());
  }
}

TEST(PlainArt, AvatarMaskIsAWhiteCircleOnBlack) {
  const QImage mask = load(kResources / "gfx/avatar_mask_small.png");
  ASSERT_FALSE(mask.isNull());
  const QRgb centre = mask.pixel(mask.width() / 2, mask.height() / 2);
  const QRgb corner = mask.pixel(1, 1);
  EXPECT_EQ(qGray(centre), 255);
  EXPECT_EQ(qAlpha(centre), 255);
  EXPECT_EQ(qGray(corner), 0);
  // Alpha is checked beside the grey because a fully transparent pixel can also have a grey of 0;
  // the mask's black has to be opaque.
  EXPECT_EQ(qAlpha(corner), 255);
}

std::string readHead(const std::filesystem::path& file, std::size_t n) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  // A short file gives fewer bytes and a missing one gives none, which the caller's length check
  // reports.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

TEST(Fonts, TheAppsFontsAreCopied) {
  // TrueType / OpenType files start with version 1.0 or "OTTO".
  for (const char* name : {"fonts/Roboto-Thin.ttf", "fonts/FuturaLT.otf"}) {
    const std::string head = readHead(kResources / name, 4);
    ASSERT_EQ(head.size(), 4u) << name;
    // The length is given because the text would otherwise end at its first zero byte.
    EXPECT_TRUE(head == std::string("\0\1\0\0", 4) || head == "OTTO") << name;
  }
}

// The top-level boxes of an MP4 file, in order.
std::vector<std::string> mp4Boxes(const std::filesystem::path& file) {
  std::vector<std::string> boxes;
  std::ifstream in(file, std::ios::binary);
  // At most 64 boxes are read, so a damaged file cannot keep the loop going without end.
  for (int guard = 0; guard < 64 && in; ++guard) {
    unsigned char header[8];
    if (!in.read(reinterpret_cast<char*>(header), 8)) break;
    // A box starts with a four-byte size, highest byte first, and a four-byte type. The size
    // counts these 8 bytes too: a size of 32 leaves 24 to skip.
    std::uint64_t size = (std::uint64_t{header[0]} << 24) | (std::uint64_t{header[1]} << 16) |
                         (std::uint64_t{header[2]} << 8) | header[3];
    boxes.emplace_back(reinterpret_cast<char*>(header) + 4, 4);
    std::uint64_t skip = size >= 8 ? size - 8 : 0;
    // A size of 1 says that the real size follows in 8 more bytes; the header is then 16 bytes
    // long.
    if (size == 1) {
      unsigned char large[8];
      if (!in.read(reinterpret_cast<char*>(large), 8)) break;
      size = 0;
      for (const unsigned char b : large) size = (size << 8) | b;
      skip = size - 16;
    } else if (size == 0) {
      // A size of 0 means that the box reaches to the end of the file, so no other can follow it.
      break;
    }
    in.seekg(static_cast<std::streamoff>(skip), std::ios::cur);
  }
  return boxes;
}

TEST(IntroVideo, IsAnMp4ThatStartsWithItsIndex) {
  const std::filesystem::path file = kResources / "Lumo_intro_2.mp4";
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::vector<std::string> boxes = mp4Boxes(file);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front(), "ftyp");
  // Fast start: the index comes before the media data.
  const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
  const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
  ASSERT_NE(moov, boxes.end());
  ASSERT_NE(mdat, boxes.end());
  // Both iterators point into boxes, so the smaller one belongs to the earlier box.
  EXPECT_LT(moov, mdat);
}

TEST(IntroVideo, IsH264OfTheSplashSizeAndAFewSeconds) {
  const std::string ffprobe = ART_FFPROBE;
  // An empty path skips the test instead of failing it, so the suite also runs on a machine
  // without the tool.
  if (ffprobe.empty()) GTEST_SKIP() << "ffprobe is not installed";
  // The output options give one key=value pair per line, which the searches below rely on. The
  // path stands in single quotes because popen runs the command through a shell.
  const std::string command = ffprobe +
                              " -v error -select_streams v:0 -show_entries "
                              "stream=codec_name,width,height,pix_fmt:format=duration -of default=nw=1 '" +
                              (kResources / "Lumo_intro_2.mp4").string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  // pclose waits for ffprobe and returns its exit status, so a file it cannot read fails here,
  // before the output is searched.
  ASSERT_EQ(pclose(pipe), 0) << out;
  EXPECT_NE(out.find("codec_name=h264"), std::string::npos) << out;
  EXPECT_NE(out.find("pix_fmt=yuv420p"), std::string::npos) << out;
  // 420 x 610 units at 2 pixels a unit.
  EXPECT_NE(out.find("width=840"), std::string::npos) << out;
  EXPECT_NE(out.find("height=1220"), std::string::npos) << out;
  const auto at = out.find("duration=");
  ASSERT_NE(at, std::string::npos) << out;
  // The 9 skips "duration=", and stod stops reading at the end of the number.
  const double seconds = std::stod(out.substr(at + 9));
  EXPECT_GE(seconds, 2.5);
  EXPECT_LE(seconds, 5.0);
}

}  // namespace

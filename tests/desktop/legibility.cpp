#include "legibility.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QImage>
#include <QPixmap>

#include "platform/engine/text.hpp"

namespace desktop::testing {
namespace {

constexpr double kNormalText = 4.5;
constexpr double kLargeText = 3.0;
constexpr double kLargeSize = 24;
constexpr double kLargeBoldSize = 18.66;

struct Shown {
  engine::Text* text;
  double alpha;          // what the renderer multiplies the text's own colour with
  bool covered = false;  // something is drawn over it
};

bool overlaps(const port::Rect& a, const port::Rect& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

// The texts drawn, bottom to top; a shown modal layer takes away those
// beneath it that it overlaps.
void collect(engine::DisplayObject& object, double alpha, std::vector<Shown>& out) {
  if (!object.isVisible()) return;
  const double shown = alpha * object.alpha();
  if (shown <= 0) return;
  if (object.isModal()) {
    const port::Rect layer = object.contentBounds();
    std::erase_if(out, [&](const Shown& s) { return overlaps(s.text->contentBounds(), layer); });
  }
  if (auto* text = dynamic_cast<engine::Text*>(&object)) {
    if (text->text().find_first_not_of(" \n\t") != std::string::npos) out.push_back({text, shown});
  } else if (auto* group = dynamic_cast<engine::Group*>(&object)) {
    for (const engine::DisplayPtr& child : group->children()) collect(*child, shown, out);
  } else {
    const port::Rect over = object.contentBounds();
    for (Shown& s : out) s.covered = s.covered || overlaps(s.text->contentBounds(), over);
  }
}

double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(double r, double g, double b) {
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

bool isLarge(const engine::TextStyle& style) {
  const bool bold = style.font.find("Bold") != std::string::npos || style.font.find("Heavy") != std::string::npos;
  return style.fontSize >= kLargeSize || (bold && style.fontSize >= kLargeBoldSize);
}

// A part of the window painted at four times its density, so that even the
// thin face's strokes have pixels they cover whole.
constexpr int kDensity = 4;
QImage paint(DeviceWindow& window, const QRect& part) {
  QImage image(part.size() * kDensity, QImage::Format_RGB32);
  image.setDevicePixelRatio(kDensity);
  image.fill(Qt::black);
  window.render(&image, QPoint(), QRegion(part));
  return image;
}

double luminanceOf(QRgb p) { return luminance(qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0); }

// The pixels of the box that the probe's painting changed much: the text's.
std::vector<QPoint> glyphPixels(const QImage& probe, const QImage& without, double alpha) {
  const QRect box = probe.rect();
  const int enough = std::max(6, static_cast<int>(32 * alpha));
  std::vector<QPoint> pixels;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb p = probe.pixel(x, y);
      const QRgb q = without.pixel(x, y);
      const int moved = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
      if (moved >= enough) pixels.emplace_back(x, y);
    }
  }
  return pixels;
}

// The contrast of the text as drawn (with whatever lies above it) with what
// is drawn there without it, at the pixels it covers most: the upper tenth
// of its pixels' ratios.
double measureDrawn(const QImage& with, const QImage& without, std::vector<QPoint>& pixels) {
  std::vector<double> ratios;
  ratios.reserve(pixels.size());
  for (const QPoint& at : pixels) ratios.push_back(contrast(luminanceOf(with.pixel(at)), luminanceOf(without.pixel(at))));
  const auto upper = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() * 9 / 10);
  std::nth_element(ratios.begin(), upper, ratios.end());
  return *upper;
}

// The contrast of the text's colour, laid with its alpha over each of its
// pixels, with what is drawn there without it: the lowest tenth. (For a
// text nothing covers; free of the thin face's partly covered pixels.)
double measureColour(const QImage& without, const std::vector<QPoint>& pixels, const port::Color& colour,
                     double alpha) {
  std::vector<double> ratios;
  ratios.reserve(pixels.size());
  const double a = std::clamp(alpha * colour.a, 0.0, 1.0);
  for (const QPoint& at : pixels) {
    const QRgb q = without.pixel(at);
    const double r = qRed(q) / 255.0;
    const double g = qGreen(q) / 255.0;
    const double b = qBlue(q) / 255.0;
    const double ink = luminance(colour.r * a + r * (1 - a), colour.g * a + g * (1 - a), colour.b * a + b * (1 - a));
    ratios.push_back(contrast(ink, luminance(r, g, b)));
  }
  const auto tenth = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 10);
  std::nth_element(ratios.begin(), tenth, ratios.end());
  return *tenth;
}

}  // namespace

std::vector<IllegibleText> illegibleTexts(DeviceWindow& window, engine::Stage& stage) {
  std::vector<Shown> texts;
  collect(stage, 1, texts);
  std::vector<IllegibleText> found;
  for (const Shown& shown : texts) {
    const port::Rect bounds = shown.text->contentBounds();
    const QRect box = window.contentToWidget()
                          .mapRect(QRectF(bounds.xMin, bounds.yMin, bounds.width(), bounds.height()))
                          .toAlignedRect()
                          .intersected(window.rect());
    if (box.isEmpty()) continue;
    engine::Text& text = *shown.text;
    const engine::TextStyle style = text.style();
    const QImage with = paint(window, box);
    text.setVisible(false);
    const QImage without = paint(window, box);
    text.setVisible(true);
    // Where the glyphs are: painted once more in black or white, whichever
    // stands out from what lies behind.
    double behind = 0;
    for (int y = 0; y < without.height(); ++y) {
      for (int x = 0; x < without.width(); ++x) behind += luminanceOf(without.pixel(x, y));
    }
    behind /= static_cast<double>(without.width()) * without.height();
    const double probe = behind > 0.2 ? 0 : 1;
    text.setColor({probe, probe, probe, 1});
    const QImage probed = paint(window, box);
    text.setColor(style.color);
    std::vector<QPoint> pixels = glyphPixels(probed, without, shown.alpha);
    if (pixels.empty()) continue;
    const double ratio = shown.covered ? measureDrawn(with, without, pixels)
                                       : measureColour(without, pixels, style.color, shown.alpha);
    const double needed = isLarge(style) ? kLargeText : kNormalText;
    if (ratio < needed) found.push_back({text.text(), ratio, needed});
  }
  return found;
}

std::string describe(const std::vector<IllegibleText>& texts) {
  std::string lines;
  for (const IllegibleText& t : texts) {
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.2f:1 (needs %.1f:1)", t.ratio, t.needed);
    lines += "  \"" + t.text + "\" " + figures + "\n";
  }
  return lines;
}

}  // namespace desktop::testing

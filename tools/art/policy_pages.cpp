#include "tools/art/policy_pages.hpp"

#include <optional>
#include <vector>

#include <QStringList>

#include "tools/art/canvas.hpp"
#include "tools/art/policy_texts.hpp"
#include "tools/art/style.hpp"

namespace art {
namespace {

// The app shows a document's pages one under the other in a scroll view, so
// they are drawn as one continuous sheet cut into pages: one ground without
// borders, the text flowing on from page to page, and the same column for
// every document (whatever its page width), in the largest comfortable size
// at which the whole text fits its pages.
constexpr qreal kColumn = 268;  // units, centred on each page
constexpr qreal kTopBottom = 16;  // above the first line, below the last
constexpr qreal kCutGap = 4;      // below a cut between two pages
constexpr qreal kLargest = 17;
constexpr qreal kSmallest = 8;
constexpr qreal kTightest = 1.45;  // line height in text sizes
constexpr qreal kLoosest = 1.75;
const QColor kGround(20, 24, 36);  // the blurred background's own ground

struct Line {
  int page = 0;
  qreal y = 0;  // top of the line on its page
  qreal height = 0;
  QString text;
  bool heading = false;
  bool bullet = false;  // the first line of a bullet
  qreal indent = 0;
  qreal size = 0;
};

struct Flow {
  std::vector<Line> lines;
  bool fits = true;
  int lastPage = 0;  // the page the text ends on
};

// The document's blocks in order, pages of the wording run together.
std::vector<TextBlock> blocksOf(const PolicyDocument& doc) {
  std::vector<TextBlock> blocks;
  for (const PageText& page : doc.pages) blocks.insert(blocks.end(), page.begin(), page.end());
  return blocks;
}

// Breaks one block into lines of the column at the size.
std::vector<QString> wrap(const QString& text, Face face, qreal size, qreal tracking, qreal width) {
  std::vector<QString> out;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (!line.isEmpty() && textWidth(candidate, face, size, tracking) > width) {
      out.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.isEmpty()) out.push_back(line);
  return out;
}

// The blocks broken into lines at the size: what does not change with the
// spacing of the lines.
struct Wrapped {
  bool heading = false;
  bool bullet = false;
  std::vector<QString> lines;
};

std::vector<Wrapped> wrapAll(const std::vector<TextBlock>& blocks, qreal size) {
  std::vector<Wrapped> out;
  for (const TextBlock& block : blocks) {
    const qreal sz = block.heading ? size * 1.12 : size;
    const bool bullet = block.text.startsWith(QStringLiteral("• "));
    const qreal indent = bullet ? sz * 1.1 : 0;
    const QString body = bullet ? block.text.mid(2) : block.text;
    out.push_back({block.heading, bullet,
                   wrap(body, block.heading ? Face::labelBold : Face::text, sz, block.heading ? 4 : 0, kColumn - indent)});
  }
  return out;
}

// Lays the lines out down one long sheet cut into pages of the height, as
// the app stacks them: a line that would cross a cut starts just below it,
// so that no line is cut in two and a cut looks like the space between two
// paragraphs. `fits` is false when the text needs more pages than there are.
Flow flow(const std::vector<Wrapped>& blocks, int pages, qreal pageHeight, qreal size, qreal leading) {
  Flow result;
  qreal y = kTopBottom;  // down the whole sheet
  const auto pageOf = [&](qreal at) { return static_cast<int>(at / pageHeight); };
  // Moves y below the next cut when `height` from it would cross one.
  const auto keepOnOnePage = [&](qreal height) {
    if (pageOf(y + height) > pageOf(y)) y = (pageOf(y) + 1) * pageHeight + kCutGap;
  };
  for (const Wrapped& block : blocks) {
    const qreal sz = block.heading ? size * 1.12 : size;
    const qreal lineH = sz * (block.heading ? 1.5 : leading);
    const qreal indent = block.bullet ? sz * 1.1 : 0;
    if (block.heading && y > kTopBottom) y += sz * 0.7;
    // A heading keeps its first two lines of text with it.
    if (block.heading) keepOnOnePage(lineH * block.lines.size() + size * leading * 2);
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
      keepOnOnePage(lineH);
      const int page = pageOf(y);
      result.lines.push_back({page, y - page * pageHeight, lineH, block.lines[i], block.heading,
                              block.bullet && i == 0, indent, sz});
      y += lineH;
    }
    y += size * 0.5;
  }
  result.lastPage = pageOf(y);
  result.fits = y + kTopBottom <= pages * pageHeight;
  return result;
}

// The largest size up to kLargest, and then the loosest spacing of the
// lines, at which the text fits the pages and runs down to the last one
// (no page left empty at the end); failing that, the largest size that fits.
Flow fitted(const PolicyDocument& doc, const QSizeF& pageSize) {
  const std::vector<TextBlock> blocks = blocksOf(doc);
  const int pages = static_cast<int>(doc.pages.size());
  std::optional<Flow> fallback;
  for (qreal size = kLargest; size >= kSmallest; size -= 0.25) {
    const std::vector<Wrapped> wrapped = wrapAll(blocks, size);
    for (qreal leading = kLoosest; leading >= kTightest; leading -= 0.01) {
      Flow f = flow(wrapped, pages, pageSize.height(), size, leading);
      if (!f.fits) continue;
      if (f.lastPage == pages - 1) return f;
      if (!fallback) fallback = std::move(f);
    }
  }
  return fallback ? *fallback : flow(wrapAll(blocks, kSmallest), pages, pageSize.height(), kSmallest, kTightest);
}

void paintPage(QPainter& p, const QSizeF& size, const Flow& text, int index, bool last) {
  p.fillRect(QRectF(QPointF(0, 0), size), kGround);
  const qreal left = (size.width() - kColumn) / 2;
  qreal end = kTopBottom;
  for (const Line& line : text.lines) {
    if (line.page != index) continue;
    const QRectF box(left + line.indent, line.y, kColumn - line.indent, line.height);
    if (line.bullet) {
      p.setPen(Qt::NoPen);
      p.setBrush(color::gold);
      p.drawEllipse(QPointF(left + line.size * 0.35, line.y + line.height * 0.5), line.size * 0.16,
                    line.size * 0.16);
    }
    drawLeft(p, box, line.text, line.heading ? Face::labelBold : Face::text, line.size,
             line.heading ? color::gold : color::paper, line.heading ? 4 : 0);
    end = line.y + line.height;
  }
  // The end of the document: a short gold rule under its last line.
  if (last) p.fillRect(QRectF(size.width() / 2 - 30, end + 14, 60, 0.8), color::gold);
}

bool writeDocument(const std::filesystem::path& resources, const PolicyDocument& doc,
                   const std::string& stem, const std::string& extension, const QSizeF& size,
                   bool numbered, std::string& error) {
  const Flow text = fitted(doc, size);
  const int lastPage = text.lastPage;
  for (std::size_t i = 0; i < doc.pages.size(); ++i) {
    const std::string name = stem + (numbered ? std::to_string(i + 1) : std::string()) + extension;
    const int index = static_cast<int>(i);
    const Paint paint = [&text, index, lastPage](QPainter& p, const QSizeF& s) {
      paintPage(p, s, text, index, index == lastPage);
    };
    if (!writeAllScales(resources / "gfx" / name, size, paint, error)) return false;
  }
  return true;
}

}  // namespace

bool writePolicyPages(const std::filesystem::path& resources, std::string& error) {
  const PolicyDocument cancellation = cancellationPolicy();
  if (cancellation.pages.empty()) {
    error = "the cancellation policy's lines could not be read from " CANCELLATION_POLICY_JSON;
    return false;
  }
  return writeDocument(resources, termsOfService(), "terms", ".jpg", QSizeF(289.8, 391.8), true, error) &&
         writeDocument(resources, privacyNotice(), "privacy", ".png", QSizeF(329.5, 450.5), true, error) &&
         writeDocument(resources, cancellation, "cancel", ".png", QSizeF(328.5, 268), true, error) &&
         writeDocument(resources, insuranceNotice(), "insurance", ".png", QSizeF(318, 412.5), false, error);
}

}  // namespace art

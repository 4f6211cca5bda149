#include "tools/art/policy_pages.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "tools/art/canvas.hpp"
#include "tools/art/policy_texts.hpp"
#include "tools/art/style.hpp"

namespace art {
namespace {

// The app shows a document's pages one under the other in a scroll view, so
// they are drawn as one continuous sheet cut into pages: one ground without
// borders, the text flowing on from page to page, and the same column for
// every document (whatever its page width), each document at one size.
constexpr qreal kColumn = 268;  // units, centred on each page
constexpr qreal kTopBottom = 16;  // above the first line, below the last
constexpr qreal kCutGap = 4;      // below a cut between two pages
constexpr qreal kLargest = 17;
constexpr qreal kSmallest = 8;
constexpr qreal kTightest = 1.45;  // line height in text sizes
constexpr qreal kLoosest = 1.75;
const QColor kGround(20, 24, 36);
// The pages of each policy, as the app shows them.
constexpr int kTermsPages = 25;
constexpr int kPrivacyPages = 4;
constexpr int kCancelPages = 1;

struct Line {
  int page = 0;
  qreal y = 0;  // top of the line on its page
  qreal height = 0;
  QString text;
  bool heading = false;
  bool bullet = false;  // the first line of a bullet
  qreal indent = 0;
  qreal size = 0;
  bool endsBlock = false;  // the last line of its paragraph or heading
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
  Face face = Face::text;
  qreal size = 0;
  qreal tracking = 0;
  qreal width = 0;

  std::vector<QString> rewrap(const QString& text) const { return wrap(text, face, size, tracking, width); }
};

std::vector<Wrapped> wrapAll(const std::vector<TextBlock>& blocks, qreal size) {
  std::vector<Wrapped> out;
  for (const TextBlock& block : blocks) {
    const qreal sz = block.heading ? size * 1.12 : size;
    const bool bullet = block.text.startsWith(QStringLiteral("• "));
    const qreal indent = bullet ? sz * 1.1 : 0;
    const QString body = bullet ? block.text.mid(2) : block.text;
    const Face face = block.heading ? Face::labelBold : Face::text;
    const qreal tracking = block.heading ? 4 : 0;
    out.push_back({block.heading, bullet, wrap(body, face, sz, tracking, kColumn - indent), face, sz, tracking,
                   kColumn - indent});
  }
  return out;
}

// A word that ends a sentence: ".", "!" or "?", maybe inside a closing
// bracket or quote.
bool endsSentence(const QString& word) {
  qsizetype end = word.size();
  while (end > 0 && QStringLiteral(")]\"'\u2019\u201d").contains(word[end - 1])) --end;
  return end > 0 && QStringLiteral(".!?").contains(word[end - 1]);
}

QStringList wordsOf(const QString& line) { return line.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Lays the lines out down one long sheet cut into pages of the height, as
// the app stacks them: a line that would cross a cut starts just below it,
// so that no line is cut in two and a cut looks like the space between two
// paragraphs. A cut falls between paragraphs or sentences: a sentence that
// would run over it starts on the next page (its paragraph's earlier
// sentences ending this one), unless it alone is longer than a page.
// `fits` is false when the text needs more pages than there are.
Flow flow(const std::vector<Wrapped>& blocks, int pages, qreal pageHeight, qreal size, qreal leading) {
  Flow result;
  qreal y = kTopBottom;  // down the whole sheet
  const auto pageOf = [&](qreal at) { return static_cast<int>(at / pageHeight); };
  const auto crosses = [&](qreal height) { return pageOf(y + height) > pageOf(y); };
  const auto belowCut = [&] { y = (pageOf(y) + 1) * pageHeight + kCutGap; };
  for (const Wrapped& block : blocks) {
    const qreal sz = block.size;
    const qreal lineH = sz * (block.heading ? 1.5 : leading);
    const qreal indent = block.bullet ? sz * 1.1 : 0;
    if (block.heading && y > kTopBottom) y += sz * 0.7;
    // A heading keeps its first two lines of text with it.
    if (block.heading && crosses(lineH * block.lines.size() + size * leading * 2)) belowCut();
    std::vector<QString> lines = block.lines;
    std::size_t onPage = 0;  // lines of this block placed on the current page
    for (std::size_t i = 0; i < lines.size();) {
      if (crosses(lineH)) {
        const QStringList before = onPage > 0 ? wordsOf(lines[i - 1]) : QStringList();
        if (!before.isEmpty() && !block.heading && !endsSentence(before.last())) {
          // The last sentence end among this page's lines of the block.
          std::size_t k = i;
          qsizetype cut = -1;
          while (k > i - onPage && cut < 0) {
            --k;
            const QStringList words = wordsOf(lines[k]);
            for (qsizetype w = words.size() - 1; w >= 0 && cut < 0; --w) {
              if (endsSentence(words[w])) cut = w;
            }
          }
          const bool atPageTop = result.lines[result.lines.size() - onPage].y <= kCutGap + 0.01;
          if (cut >= 0) {
            // That line ends after its sentence; the rest starts anew below the cut.
            QStringList kept = wordsOf(lines[k]);
            QStringList rest = kept.mid(cut + 1);
            kept = kept.mid(0, cut + 1);
            for (std::size_t j = k + 1; j < lines.size(); ++j) rest += wordsOf(lines[j]);
            result.lines.resize(result.lines.size() - (i - 1 - k));
            result.lines.back().text = kept.join(QLatin1Char(' '));
            y = (pageOf(y)) * pageHeight + result.lines.back().y + lineH;
            lines.resize(k + 1);
            lines.back() = kept.join(QLatin1Char(' '));
            for (const QString& line : block.rewrap(rest.join(QLatin1Char(' ')))) lines.push_back(line);
            i = k + 1;
          } else if (!atPageTop) {
            // One sentence so far on this page: it all moves below the cut,
            // and the heading over it, if any, with it.
            std::size_t moved = onPage;
            std::size_t headingLines = 0;
            while (result.lines.size() > moved + headingLines &&
                   result.lines[result.lines.size() - moved - headingLines - 1].heading &&
                   result.lines[result.lines.size() - moved - headingLines - 1].page == pageOf(y)) {
              ++headingLines;
            }
            const bool headingAtTop =
                headingLines > 0 && result.lines[result.lines.size() - moved - headingLines].y <= kCutGap + 0.01;
            if (!headingAtTop) moved += headingLines;
            const Line& first = result.lines[result.lines.size() - moved];
            y = pageOf(y) * pageHeight + first.y;
            std::vector<Line> heading(result.lines.end() - static_cast<std::ptrdiff_t>(moved),
                                      result.lines.end() - static_cast<std::ptrdiff_t>(onPage));
            result.lines.resize(result.lines.size() - moved);
            belowCut();
            // The heading's lines go first on the new page.
            for (Line& line : heading) {
              line.page = pageOf(y);
              line.y = y - line.page * pageHeight;
              result.lines.push_back(line);
              y += line.height;
            }
            i -= onPage;
            onPage = 0;
            continue;
          }
          // Else the sentence is longer than a page, and is cut where it must.
        }
        belowCut();
        onPage = 0;
        continue;
      }
      const int page = pageOf(y);
      result.lines.push_back({page, y - page * pageHeight, lineH, lines[i], block.heading, block.bullet && i == 0,
                              indent, sz, i + 1 == lines.size()});
      y += lineH;
      ++onPage;
      ++i;
    }
    y += size * 0.5;
  }
  result.lastPage = pageOf(y);
  result.fits = y + kTopBottom <= pages * pageHeight;
  return result;
}

// The loosest spacing of the lines at which the text fits the pages at the
// size and, with `toLastPage`, runs down to the last one (no page left
// empty at the end); none when there is no such spacing.
std::optional<Flow> spaced(const PolicyDocument& doc, const QSizeF& pageSize, int pages, qreal size,
                           bool toLastPage) {
  const std::vector<Wrapped> wrapped = wrapAll(blocksOf(doc), size);
  // Best, no page but the last ends above three quarters of its height
  // (a cut that moved a sentence or a heading on leaves no wide gap).
  const auto full = [&](const Flow& f) {
    std::vector<qreal> bottoms(static_cast<std::size_t>(pages), 0);
    for (const Line& line : f.lines) {
      qreal& bottom = bottoms[static_cast<std::size_t>(line.page)];
      bottom = std::max(bottom, line.y + line.height);
    }
    for (int page = 0; page + 1 < pages; ++page) {
      if (bottoms[static_cast<std::size_t>(page)] < pageSize.height() * 0.75) return false;
    }
    return true;
  };
  std::optional<Flow> fallback;
  for (qreal leading = kLoosest; leading >= kTightest; leading -= 0.01) {
    Flow f = flow(wrapped, pages, pageSize.height(), size, leading);
    if (!f.fits || (toLastPage && f.lastPage != pages - 1)) continue;
    if (full(f)) return f;
    if (!fallback) fallback = std::move(f);
  }
  return fallback;
}

// A document at one size: the largest up to kLargest at which it fits its
// pages and runs down to the last one; failing that, the largest at which
// it fits.
Flow fitted(const PolicyDocument& doc, const QSizeF& pageSize, int pages) {
  for (const bool toLastPage : {true, false}) {
    for (qreal size = kLargest; size >= kSmallest; size -= 0.25) {
      if (std::optional<Flow> f = spaced(doc, pageSize, pages, size, toLastPage)) return *f;
    }
  }
  return flow(wrapAll(blocksOf(doc), kSmallest), pages, pageSize.height(), kSmallest, kTightest);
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

bool writeDocument(const std::filesystem::path& resources, const Flow& text, int pages, const std::string& stem,
                   const std::string& extension, const QSizeF& size, bool numbered, std::string& error) {
  const int lastPage = text.lastPage;
  for (int index = 0; index < pages; ++index) {
    const std::string name = stem + (numbered ? std::to_string(index + 1) : std::string()) + extension;
    const Paint paint = [&text, index, lastPage](QPainter& p, const QSizeF& s) {
      paintPage(p, s, text, index, index == lastPage);
    };
    if (!writeAllScales(resources / "gfx" / name, size, paint, error)) return false;
  }
  // Pages an earlier drawing had beyond these go, so that the app's count
  // is the only one there.
  for (int extra = pages + 1; numbered; ++extra) {
    const std::filesystem::path file = resources / "gfx" / (stem + std::to_string(extra) + extension);
    if (!std::filesystem::exists(file)) break;
    for (const int scale : kScales) std::filesystem::remove(scaledName(file, scale));
  }
  return true;
}

// The words of each page as drawn, line by line, beside the pages: the
// text of the images for whatever cannot read them from pixels.
QJsonObject wordsOf(const Flow& text, int pages) {
  QJsonArray drawn;
  for (int page = 0; page < pages; ++page) {
    QJsonArray lines;
    for (const Line& line : text.lines) {
      if (line.page != page) continue;
      lines.append(QJsonObject{{"text", line.text},
                               {"size", line.size},
                               {"heading", line.heading},
                               {"endsParagraph", line.endsBlock}});
    }
    drawn.append(lines);
  }
  return {{"pages", drawn}};
}

bool writeWords(const std::filesystem::path& file, const QJsonObject& words, std::string& error) {
  QFile out(QString::fromStdString(file.string()));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(QJsonDocument(words).toJson(QJsonDocument::Indented)) < 0) {
    error = "cannot write " + file.string();
    return false;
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
  // The three policies and the insurance notice, each at the largest size
  // that fills the pages the app stacks for it (one size for all three
  // cannot fill 25, 4 and 1 pages), breaking between sentences.
  struct Policy {
    const char* name;
    const char* extension;
    PolicyDocument doc;
    QSizeF page;
    int pages;
  };
  const Policy policies[] = {
      {"terms", ".jpg", termsOfService(), QSizeF(289.8, 391.8), kTermsPages},
      {"privacy", ".png", privacyNotice(), QSizeF(329.5, 450.5), kPrivacyPages},
      {"cancel", ".png", cancellation, QSizeF(328.5, 268), kCancelPages},
  };
  QJsonObject words;
  for (const Policy& policy : policies) {
    const Flow text = fitted(policy.doc, policy.page, policy.pages);
    if (!text.fits) {
      error = std::string("the ") + policy.name + " do not fit " + std::to_string(policy.pages) + " pages";
      return false;
    }
    words[policy.name] = wordsOf(text, policy.pages);
    if (!writeDocument(resources, text, policy.pages, policy.name, policy.extension, policy.page, true, error)) {
      return false;
    }
  }
  const PolicyDocument insurance = insuranceNotice();
  const QSizeF insurancePage(318, 412.5);
  const Flow notice = fitted(insurance, insurancePage, 1);
  words["insurance"] = wordsOf(notice, 1);
  return writeDocument(resources, notice, 1, "insurance", ".png", insurancePage, false, error) &&
         writeWords(resources / "gfx" / "policy_words.json", words, error);
}

}  // namespace art

#include "tools/art/policy_pages.hpp"

#include <QLinearGradient>
#include <QStringList>

#include "tools/art/canvas.hpp"
#include "tools/art/policy_texts.hpp"
#include "tools/art/style.hpp"

namespace art {
namespace {

constexpr qreal kMargin = 18;
constexpr qreal kFooter = 22;

// Lays the blocks out in the width at the text size, drawing them when a
// painter is given; the height they take.
qreal layOut(QPainter* p, const PageText& blocks, const QRectF& area, qreal size) {
  qreal y = area.top();
  for (const TextBlock& block : blocks) {
    const Face face = block.heading ? Face::labelBold : Face::text;
    const qreal sz = block.heading ? size * 1.12 : size;
    const qreal lineH = sz * (block.heading ? 1.5 : 1.42);
    const bool bullet = block.text.startsWith(QStringLiteral("• "));
    const qreal indent = bullet ? sz * 1.1 : 0;
    const QString body = bullet ? block.text.mid(2) : block.text;
    if (block.heading && y > area.top()) y += sz * 0.5;
    if (bullet && p != nullptr) {
      p->setPen(Qt::NoPen);
      p->setBrush(color::gold);
      p->drawEllipse(QPointF(area.left() + sz * 0.35, y + lineH * 0.5), sz * 0.16, sz * 0.16);
    }
    QString line;
    auto flush = [&] {
      if (p != nullptr) {
        drawLeft(*p, QRectF(area.left() + indent, y, area.width(), lineH), line, face, sz,
                 block.heading ? color::gold : color::paper, block.heading ? 4 : 0);
      }
      y += lineH;
      line.clear();
    };
    for (const QString& word : body.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      if (!line.isEmpty() && textWidth(candidate, face, sz, block.heading ? 4 : 0) > area.width() - indent) {
        flush();
        line = word;
      } else {
        line = candidate;
      }
    }
    if (!line.isEmpty()) flush();
    y += sz * 0.45;
  }
  return y - area.top();
}

QRectF textArea(const QSizeF& size) {
  return QRectF(kMargin, kMargin, size.width() - 2 * kMargin, size.height() - 2 * kMargin - kFooter);
}

// The largest text size at which every page of the document fits.
qreal documentSize(const PolicyDocument& doc, const QSizeF& size) {
  for (qreal sz = 11.5; sz > 6.5; sz -= 0.25) {
    bool fits = true;
    for (const PageText& page : doc.pages) {
      if (layOut(nullptr, page, textArea(size), sz) > textArea(size).height()) fits = false;
    }
    if (fits) return sz;
  }
  return 6.5;
}

void paintPage(QPainter& p, const QSizeF& size, const PolicyDocument& doc, int index, qreal textSize) {
  const QRectF page(QPointF(0, 0), size);
  QLinearGradient ground(page.topLeft(), page.bottomLeft());
  ground.setColorAt(0, QColor(24, 28, 40));
  ground.setColorAt(1, QColor(13, 15, 22));
  p.fillRect(page, ground);
  p.setPen(goldPen(0.8, QColor(206, 168, 121, 140)));
  p.setBrush(Qt::NoBrush);
  p.drawRect(page.adjusted(6, 6, -6, -6));
  layOut(&p, doc.pages[static_cast<std::size_t>(index)], textArea(size), textSize);
  const QRectF footer(kMargin, size.height() - kMargin - kFooter + 6, size.width() - 2 * kMargin, kFooter - 6);
  p.fillRect(QRectF(footer.left(), footer.top(), footer.width(), 0.6), QColor(206, 168, 121, 120));
  drawLeft(p, footer, doc.title, Face::label, 7, color::muted, 6);
  const QString number = QStringLiteral("%1 / %2").arg(index + 1).arg(doc.pages.size());
  const qreal w = textWidth(number, Face::label, 7);
  drawLeft(p, QRectF(footer.right() - w, footer.top(), w, footer.height()), number, Face::label, 7, color::muted);
}

bool writeDocument(const std::filesystem::path& resources, const PolicyDocument& doc,
                   const std::string& stem, const std::string& extension, const QSizeF& size,
                   bool numbered, std::string& error) {
  const qreal textSize = documentSize(doc, size);
  for (std::size_t i = 0; i < doc.pages.size(); ++i) {
    const std::string name = stem + (numbered ? std::to_string(i + 1) : std::string()) + extension;
    const int index = static_cast<int>(i);
    const Paint paint = [&doc, index, textSize](QPainter& p, const QSizeF& s) {
      paintPage(p, s, doc, index, textSize);
    };
    if (!writeAllScales(resources / "gfx" / name, size, paint, error)) return false;
  }
  return true;
}

}  // namespace

bool writePolicyPages(const std::filesystem::path& resources, std::string& error) {
  return writeDocument(resources, termsOfService(), "terms", ".jpg", QSizeF(289.8, 391.8), true, error) &&
         writeDocument(resources, privacyNotice(), "privacy", ".png", QSizeF(329.5, 450.5), true, error) &&
         writeDocument(resources, cancellationPolicy(), "cancel", ".png", QSizeF(328.5, 268), true, error) &&
         writeDocument(resources, insuranceNotice(), "insurance", ".png", QSizeF(318, 412.5), false, error);
}

}  // namespace art

#include "tools/art/panels.hpp"

#include <QLinearGradient>
#include <QRadialGradient>

#include "tools/art/emblems.hpp"
#include "tools/art/icons.hpp"
#include "tools/art/style.hpp"

namespace art {
namespace {

// Works on its own copy, so the shared colour constants keep their alpha. The range of a is 0 to
// 255.
QColor withAlpha(QColor c, int a) {
  c.setAlpha(a);
  return c;
}

// The fill stays slightly see-through: alpha 235 of 255 lets about 8% of the background through at
// the top, 240 about 6% at the bottom.
void darkPanel(QPainter& p, const QRectF& box, qreal radius) {
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, withAlpha(color::slate, 235));
  g.setColorAt(1, withAlpha(color::night, 240));
  roundedBox(p, box, radius, goldPen(1), g);
}

// Takes y as the top edge of the rule, which is 0.7 units thick. It is filled rather than stroked,
// so the caller's pen and brush stay as they were.
void hairline(QPainter& p, qreal x1, qreal x2, qreal y) {
  QLinearGradient g(x1, y, x2, y);
  g.setColorAt(0, withAlpha(color::gold, 20));
  g.setColorAt(0.5, withAlpha(color::gold, 150));
  g.setColorAt(1, withAlpha(color::gold, 20));
  p.fillRect(QRectF(x1, y, x2 - x1, 0.7), g);
}

void sectionLabel(QPainter& p, qreal x, qreal y, const QString& label) {
  drawLeft(p, QRectF(x, y, 200, 10), label, Face::labelBold, 7.5, color::gold, 12);
}

}  // namespace

void paintNotificationBox(QPainter& p, const QSizeF& size) {
  // The inset of 2 leaves room for the shadow, which hangs 1.5 lower than the card: at a height of
  // 256 it ends at 255.5.
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(2, 2, -2, -2);
  // a soft shadow, then a light card
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawRoundedRect(box.translated(0, 1.5), 10, 10);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, QColor(250, 247, 241));
  g.setColorAt(1, QColor(236, 230, 219));
  roundedBox(p, box, 10, goldPen(1.6, color::gold), g);
  p.setPen(goldPen(0.7, withAlpha(color::goldDark, 160)));
  // Without this the inner outline would also fill its inside and cover the card's gradient.
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box.adjusted(4, 4, -4, -4), 7, 7);
  QLinearGradient band(box.topLeft(), box.topRight());
  band.setColorAt(0, withAlpha(color::gold, 0));
  band.setColorAt(0.5, color::gold);
  band.setColorAt(1, withAlpha(color::gold, 0));
  // The gradient spans the whole box but the rule starts 20 units in, so at a width of 250 its
  // ends show about 16% of the gold, not nothing.
  p.fillRect(QRectF(box.left() + 20, box.top() + 38, box.width() - 40, 0.9), band);
}

void paintCardBox(QPainter& p, const QSizeF& size) {
  const QRectF card = QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1);
  QLinearGradient g(card.topLeft(), card.bottomRight());
  g.setColorAt(0, QColor(44, 50, 70));
  g.setColorAt(0.6, QColor(22, 25, 36));
  g.setColorAt(1, QColor(12, 14, 20));
  roundedBox(p, card, 12, goldPen(1.2), g);
  p.save();
  QPainterPath clip;
  clip.addRoundedRect(card, 12, 12);
  p.setClipPath(clip);
  QRadialGradient sheen(QPointF(card.right(), card.top()), card.width() * 0.8);
  sheen.setColorAt(0, withAlpha(color::gold, 50));
  sheen.setColorAt(1, withAlpha(color::gold, 0));
  p.fillRect(card, sheen);
  p.restore();
  // chip
  const QRectF chip(card.left() + 22, card.top() + 30, 34, 26);
  roundedBox(p, chip, 4, goldPen(0.8, color::goldDark), goldFill(chip));
  p.setPen(goldPen(0.7, withAlpha(color::goldDark, 220)));
  p.drawLine(QPointF(chip.left(), chip.center().y()), QPointF(chip.right(), chip.center().y()));
  p.drawLine(QPointF(chip.center().x(), chip.top()), QPointF(chip.center().x(), chip.bottom()));
  // contactless mark and emblem
  p.setPen(goldPen(1.2, withAlpha(color::gold, 200)));
  for (int i = 0; i < 3; ++i) {
    const qreal r = 5 + i * 4;
    p.drawArc(QRectF(chip.right() + 6 - r, chip.center().y() - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
  }
  drawLogo(p, QRectF(card.right() - 46, card.top() + 16, 28, 36));
  // No words on the card: the same picture is under a new card's fields
  // and under the card on file, which the payment screen heads itself.
}

void paintJobDetailsBox(QPainter& p, const QSizeF& size) {
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1);
  darkPanel(p, box, 8);
  const qreal left = box.left() + 16;
  const qreal right = box.right() - 16;
  struct Section { qreal y; const char* label; };
  const Section sections[] = {
      {10, "AGENT"}, {52, "LOCATION"}, {112, "DATE & TIME"}, {160, "ATTIRE"},
      {286, "PAY"}, {340, "CLIENT NOTES"},
  };
  for (const Section& s : sections) {
    // The first section gets no rule, as it would lie just under the top border. LOCATION, at 52,
    // gets one at 48.
    if (s.y > 12) hairline(p, left, right, box.top() + s.y - 4);
    sectionLabel(p, left, box.top() + s.y, s.label);
  }
  // Shares the row of ATTIRE, so it stays out of the table, which would draw that row's rule
  // twice.
  sectionLabel(p, box.center().x() + 8, box.top() + 160, "ASSIGNMENT");
  // the notes' frame
  QPen dashed = goldPen(0.7, withAlpha(color::gold, 120));
  // Dashes count in pen widths: 3 x 0.7 gives 2.1 units of line and of gap.
  dashed.setDashPattern({3, 3});
  p.setPen(dashed);
  p.setBrush(withAlpha(color::ink, 120));
  p.drawRoundedRect(QRectF(left - 4, box.top() + 354, right - left + 8, 80), 4, 4);
  hairline(p, left, right, box.top() + 450);
}

void paintOrderList(QPainter& p, const QSizeF& size) {
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, withAlpha(color::night, 215));
  g.setColorAt(1, withAlpha(color::ink, 225));
  roundedBox(p, box, 8, goldPen(0.9, withAlpha(color::gold, 180)), g);
  // Between the sections of the event's details as the screen lays them
  // out: the kind, address and date, CPR, armed, languages, the three
  // switch rows, the comments, the total.
  for (const qreal y : {99, 174, 229, 258, 301, 344, 444, 545, 617}) {
    // These heights count from the picture's top, not the box's. The list must stay all integers
    // or all decimals, since mixed types do not compile.
    hairline(p, box.left() + 14, box.right() - 14, y);
  }
}

void paintProfileCard(QPainter& p, const QSizeF& size) {
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1);
  darkPanel(p, box, 8);
  hairline(p, box.left() + 20, box.right() - 20, box.top() + 50);
  hairline(p, box.left() + 20, box.right() - 20, box.top() + 104);
  // On the middle of the mobile number's line (its top 70 units down, size 20).
  drawGlyph(p, Glyph::phone, QRectF(box.left() + 22, box.top() + 73, 16, 16), color::gold, 1.8);
}

void paintMessageField(QPainter& p, const QSizeF& size) {
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
  // No ruled lines: the box's text runs at its own line height on each
  // device, and lines that do not meet it strike through the words.
  roundedBox(p, box, 6, goldPen(1), withAlpha(color::ink, 190));
  drawGlyph(p, Glyph::chat, QRectF(box.right() - 24, box.bottom() - 22, 16, 16), withAlpha(color::gold, 150), 1.8);
}

}  // namespace art

#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace art {

// The app's palette: gold on near-black navy.
namespace color {
inline const QColor gold{206, 168, 121};
inline const QColor goldLight{236, 208, 166};
inline const QColor goldDark{146, 112, 72};
inline const QColor ink{14, 16, 24};        // the darkest ground
inline const QColor night{22, 26, 38};      // panels
inline const QColor slate{36, 41, 56};      // raised panels
inline const QColor paper{242, 238, 230};   // light text
inline const QColor muted{138, 142, 156};   // secondary text
inline const QColor alert{196, 66, 58};     // errors and stamps
}  // namespace color

// The two typefaces of the art: a geometric sans for labels and titles and
// Roboto for running text. appText is Roboto Thin, the face the app's
// screens write their own texts in: what the art measures to leave them room.
enum class Face { label, labelBold, text, textLight, textMedium, appText };

// A font of the face at a size of 100 pixels; text is drawn as paths scaled
// from it, so every resolution shows the same shapes.
QFont referenceFont(Face face);

// The width of the text at the given size in units.
qreal textWidth(const QString& text, Face face, qreal size, qreal tracking = 0);

// The text as a filled outline, its baseline at y = 0 and starting at x = 0.
QPainterPath textPath(const QString& text, Face face, qreal size, qreal tracking = 0);

// The largest size up to maxSize at which the text fits into maxWidth.
qreal fitSize(const QString& text, Face face, qreal maxSize, qreal maxWidth, qreal tracking = 0);

// Draws the text centred in the box (optically: by its cap height).
void drawCentred(QPainter& p, const QRectF& box, const QString& text, Face face, qreal size,
                 const QBrush& brush, qreal tracking = 0);

// Draws the text with its left end at x, centred vertically in the box.
void drawLeft(QPainter& p, const QRectF& box, const QString& text, Face face, qreal size,
              const QBrush& brush, qreal tracking = 0);

// A gold pen of the width in units.
QPen goldPen(qreal width, const QColor& c = color::gold);

// A vertical gradient of the gold for filled controls.
QBrush goldFill(const QRectF& box, bool pressed = false);

// A vertical gradient of dark panels.
QBrush panelFill(const QRectF& box, bool pressed = false);

// A rounded rectangle inset by half the pen so that the outline stays inside.
void roundedBox(QPainter& p, const QRectF& box, qreal radius, const QPen& pen, const QBrush& brush);

}  // namespace art

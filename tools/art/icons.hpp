#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace art {

// Line pictograms, drawn on a 24-unit grid fitted into a box.
enum class Glyph {
  chevronLeft, chevronRight, menu, reload, list, check, paperclip, details, calendar, info,
  logout, card, pin, tag, chat, search, plus, camera, cameraSwitch, arrowLeft, arrowRight,
  envelope, lock, person, phone, document, badge, picture, hourglass, sent, shieldCheck,
  warning, ticket, building, glass, star,
};

// Draws the pictogram centred in the box (fitted to its shorter side) with
// strokes of the given width in grid units.
void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& color, qreal stroke = 1.8);

}  // namespace art

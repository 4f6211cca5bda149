#pragma once

#include <optional>

#include <QPainter>
#include <QSizeF>

#include "tools/art/icons.hpp"

namespace art {

// A text-entry box: a dark translucent ground with a thin gold outline,
// split into rows by hairlines; a pictogram at the right end if given.
void paintEntryBox(QPainter& p, const QSizeF& size, int rows, std::optional<Glyph> glyph = std::nullopt,
                   bool solid = false);

// A row that opens something: an entry box with a chevron at the right,
// brighter when pressed, and an optional pictogram at the left.
void paintRowBox(QPainter& p, const QSizeF& size, bool pressed, std::optional<Glyph> leading = std::nullopt);

// A box that carries a message: the pictogram at the left in its colour.
// `text` is where the app writes into the box: the glyph stands in the room
// left of it, made smaller as needed, and is left out when there is none.
void paintNoticeBox(QPainter& p, const QSizeF& size, Glyph glyph, const QColor& accent, const QRectF& text);

// The bars of every screen.
void paintHeaderBar(QPainter& p, const QSizeF& size);
void paintTitleBar(QPainter& p, const QSizeF& size);
void paintFooterBar(QPainter& p, const QSizeF& size);

// The side menu: its name box and its rows (normal or pressed).
void paintNameBox(QPainter& p, const QSizeF& size);
void paintMenuRow(QPainter& p, const QSizeF& size, bool pressed);

// A gold hairline that fades out at both ends.
void paintDivider(QPainter& p, const QSizeF& size);

// The gold ornament under prompts: a line with a diamond in the middle.
void paintOrnament(QPainter& p, const QSizeF& size);

// The picker wheel: one cell's ground, and the shade over the wheel with
// its selection band.
void paintWheelCell(QPainter& p, const QSizeF& size);
void paintWheelShade(QPainter& p, const QSizeF& size);

// The rate-per-hour box, the box with its leader line, and the line alone.
void paintRateBox(QPainter& p, const QSizeF& size);
void paintRateBoxLine(QPainter& p, const QSizeF& size);
void paintRateLine(QPainter& p, const QSizeF& size);

}  // namespace art

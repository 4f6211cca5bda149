#pragma once

#include <optional>

#include <QPainter>
#include <QSizeF>
#include <QString>

#include "tools/art/icons.hpp"

namespace art {

// How a labelled button looks: a filled gold bar, a dark bar with a gold
// outline, a bare label in the header, or a small outlined pill.
enum class ButtonStyle { primary, secondary, header, link, text };

// A button with its label (and an optional pictogram before it), normal or
// pressed.
void paintButton(QPainter& p, const QSizeF& size, ButtonStyle style, const QString& label,
                 bool pressed, std::optional<Glyph> glyph = std::nullopt);

// A bare pictogram: gold, white when pressed, with a soft highlight behind
// it when the frame is large enough.
void paintIconButton(QPainter& p, const QSizeF& size, Glyph glyph, bool pressed, qreal iconSize,
                     qreal stroke = 1.8);

// A round button: a gold ring with the pictogram, filled gold when pressed.
void paintRoundButton(QPainter& p, const QSizeF& size, Glyph glyph, bool pressed);

// A small status label: an outlined (or filled) pill with a pictogram.
void paintPill(QPainter& p, const QSizeF& size, const QString& label, Glyph glyph, bool filled);

}  // namespace art

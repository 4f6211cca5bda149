#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "tools/art/figures.hpp"
#include "tools/art/icons.hpp"

namespace art {

// The app's emblem: a gold shield with a star, fitted into the box.
// reveal (0 to 1) draws its outline partly, for the intro video.
void drawLogo(QPainter& p, const QRectF& box, qreal reveal = 1);

// The emblem's outer edge as drawLogo places it in the box: what a light
// passing over the emblem is cut to.
QPainterPath logoOutline(const QRectF& box);

// A rating star: 0 empty, 1 half, 2 full.
void paintStar(QPainter& p, const QSizeF& size, int fill);

// The "CANCELLED" stamp.
void paintStamp(QPainter& p, const QSizeF& size, const QString& word);

// Step 0 to 7 of the wait spinner: eight dots, the bright one moving on.
void paintSpinner(QPainter& p, const QSizeF& size, int step);

// An empty-list picture: the pictogram in a gold ring over a title and a
// line of explanation.
void paintEmptyState(QPainter& p, const QSizeF& size, Glyph glyph, const QString& title,
                     const QString& line);

// A round gold seal with a pictogram (hired).
void paintSeal(QPainter& p, const QSizeF& size, Glyph glyph);

// A square slot for a picture still to come: dashed gold outline and a
// pictogram.
void paintPlaceholder(QPainter& p, const QSizeF& size, Glyph glyph);

// The gold ring around a user's picture, with a small tab below.
void paintAvatarFrame(QPainter& p, const QSizeF& size);

// The card of an event in the lists: the agent of the kind at its left.
void paintEventCard(QPainter& p, const QSizeF& size, AgentKind kind, const QString& kindName);

}  // namespace art

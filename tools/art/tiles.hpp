#pragma once

#include <QPainter>
#include <QSizeF>
#include <QString>

namespace art {

// What a choice tile shows above its label.
enum class TilePicture {
  access, event, property, privateDetail,   // kinds of assignment
  polo, provided, shirt, suit,               // attire
  male, female, either,                      // gender
};

// A tall choice tile (pictogram over label), off: dark with a gold outline,
// on: filled gold.
void paintChoiceTile(QPainter& p, const QSizeF& size, TilePicture picture, const QString& label, bool on);

// A wide choice pill (gender): symbol beside the label.
void paintChoicePill(QPainter& p, const QSizeF& size, TilePicture picture, const QString& label, bool on);

// A check box at the frame's left end, vertically centred, ticked when on.
// The rest of the frame is left clear: a choice's label stands there.
void paintCheck(QPainter& p, const QSizeF& size, bool on);

// One segment of a segmented switch.
enum class SegmentPlace { left, middle, right };
void paintSegment(QPainter& p, const QSizeF& size, SegmentPlace place, bool selected);

// A page dot, bright for the current page.
void paintDot(QPainter& p, const QSizeF& size, bool current);

// The duration slider's thumb.
void paintSliderThumb(QPainter& p, const QSizeF& size);

}  // namespace art

#pragma once

#include <QRectF>
#include <QSizeF>

namespace art {

// Where the app writes into its two notice boxes, as wide as the widest of
// the texts it writes there, measured in the face and size it writes them
// in (Roboto Thin): the boxes' glyphs keep out of it.

// info_box: the wait overlay's text, size 18, centred 70 units left of the
// box's middle (the spinner stands at the right).
QRectF waitTextArea(const QSizeF& box);

// error: the entry screens' error messages, size 12, centred.
QRectF errorTextArea(const QSizeF& box);

}  // namespace art

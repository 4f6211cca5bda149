#pragma once

#include <QPainterPath>
#include <QPointF>

namespace art {

// A five-pointed star centred on `c`, its points at `outer` from the centre
// and the corners between them at `inner`, the first point straight up.
QPainterPath starPath(QPointF c, qreal outer, qreal inner);

}  // namespace art

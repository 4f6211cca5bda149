#pragma once

#include <QPainter>
#include <QRectF>

namespace art {

// The three kinds of agent the app books.
enum class AgentKind { guard, executive, armed };

// A flat vector bust of an agent of the kind, fitted into the box (aspect
// 2 : 3, feet cut off at the bottom edge).
void drawAgent(QPainter& p, AgentKind kind, const QRectF& box);

}  // namespace art

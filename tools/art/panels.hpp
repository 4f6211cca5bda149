#pragma once

#include <QPainter>
#include <QSizeF>

namespace art {

// The large boxes that screens lay their texts on.
void paintNotificationBox(QPainter& p, const QSizeF& size);  // light dialog for dark text
void paintCardBox(QPainter& p, const QSizeF& size);          // the payment card on file
void paintJobDetailsBox(QPainter& p, const QSizeF& size);    // a job's details, with labels
void paintOrderList(QPainter& p, const QSizeF& size);        // the ground of an order's options
void paintProfileCard(QPainter& p, const QSizeF& size);      // a guard's name, number and stars
void paintMessageField(QPainter& p, const QSizeF& size);     // a multi-line entry box

}  // namespace art

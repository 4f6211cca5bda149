#pragma once

#include <QPainter>
#include <QSizeF>

#include "tools/art/figures.hpp"

namespace art {

// The default picture of a user without a photo: a silhouette on slate.
void paintDefaultAvatar(QPainter& p, const QSizeF& size);

// The mask that cuts pictures round: a white circle on black, with a black
// margin of 4 units.
void paintAvatarMask(QPainter& p, const QSizeF& size);

// The picture of a kind of agent on the new-event form: the figure under a
// spotlight.
void paintAgentPhoto(QPainter& p, const QSizeF& size, AgentKind kind);

// How to take document photos: a phone upright over a card, centred.
void paintPhotoDirections(QPainter& p, const QSizeF& size);

}  // namespace art

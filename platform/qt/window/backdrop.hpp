#pragma once

#include <QRectF>
#include <QTransform>

namespace engine {
class DisplayObject;
class Image;
}  // namespace engine

namespace desktop {

// The screen's background picture: the back-most visible picture that spans
// the content's whole width and most of its height. A window of another
// shape than the screens were laid out for shows it, enlarged about its
// centre, in the margins the screen leaves bare, instead of black bands.
const engine::Image* findBackdrop(const engine::DisplayObject& root, double contentWidth,
                                  double contentHeight);

// The map that enlarges `backdrop` about its centre just enough to cover
// `window` (in the target's pixels), after `contentToTarget`; none (the
// identity) when it covers it already.
QTransform backdropCover(const engine::Image& backdrop, const QTransform& contentToTarget,
                         const QRectF& window);

}  // namespace desktop

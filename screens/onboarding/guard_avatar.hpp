#pragma once

#include "core/app.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/shapes.hpp"

namespace screens {

// The guard's small round picture of the profile screens: 48 x 48, masked
// to a circle, in its frame, centred on (x, y). It shows the default picture
// until loadGuardPhoto brings the guard's own. It takes no touches.
engine::ImagePtr addGuardAvatar(core::App& app, engine::Group& group, double x, double y);

// When the signed-in guard's record has a profile picture on file, downloads
// it into "profilepic.jpg" in the documents directory and shows it in
// `picture` once it has arrived.
void loadGuardPhoto(core::App& app, const engine::ImagePtr& picture);

}  // namespace screens

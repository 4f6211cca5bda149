#pragma once

#include <string>

#include "platform/engine/display_object.hpp"

namespace sim {

// An indented listing of a display tree, one object a line:
//   kind #id "what it shows" at (x,y) bounds=(xMin,yMin)-(xMax,yMax) [alpha=a]
//   [hittestable] [touchable] [hidden]
// with bounds=none for an empty group.
// Objects not shown (and everything under them) are left out unless
// `includeHidden`.
std::string dumpTree(const engine::DisplayObject& root, bool includeHidden = false);

// One line of the listing, without indent or newline.
std::string describeObject(const engine::DisplayObject& object);

}  // namespace sim

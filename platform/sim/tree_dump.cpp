/*
 * Turns a display tree into indented text by a depth-first walk, each parent before its children.
 * dumpTree starts the walk at depth 0, dumpInto appends to one shared string and calls itself for
 * the children of a group, and describeObject builds each line from the object's getters.
 */
#include "platform/sim/tree_dump.hpp"

#include <cstdio>

#include "platform/engine/group.hpp"

namespace sim {
namespace {

void dumpInto(std::string& out, const engine::DisplayObject& object, int depth,
              bool includeHidden) {
  const bool shown = object.isShown();
  if (!shown && !includeHidden) return;
  // Two spaces a level, so an object at depth 3 is indented by 6.
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += describeObject(object);
  out += '\n';
  if (const auto* group = dynamic_cast<const engine::Group*>(&object)) {
    for (const engine::DisplayPtr& child : group->children()) {
      dumpInto(out, *child, depth + 1, includeHidden);
    }
  }
}

}  // namespace

std::string describeObject(const engine::DisplayObject& object) {
  std::string line = object.kind();
  if (!object.id().empty()) line += " #" + object.id();
  const std::string shows = object.describe();
  if (!shows.empty()) line += " \"" + shows + "\"";
  const port::Rect b = object.contentBounds();
  // One buffer serves every number below, so each text is appended to the line before the next
  // overwrites it. %g keeps six significant digits: 1234567 prints as 1.23457e+06.
  char where[200];
  std::snprintf(where, sizeof where, " at (%g,%g)", object.x(), object.y());
  line += where;
  if (b.empty()) {
    line += " bounds=none";
  } else {
    std::snprintf(where, sizeof where, " bounds=(%g,%g)-(%g,%g)", b.xMin, b.yMin, b.xMax, b.yMax);
    line += where;
  }
  if (object.alpha() != 1) {
    std::snprintf(where, sizeof where, " alpha=%g", object.alpha());
    line += where;
  }
  if (object.isHitTestable()) line += " hittestable";
  if (object.hasTouchListener()) line += " touchable";
  if (!object.isShown()) line += " hidden";
  return line;
}

std::string dumpTree(const engine::DisplayObject& root, bool includeHidden) {
  std::string out;
  dumpInto(out, root, 0, includeHidden);
  return out;
}

}  // namespace sim

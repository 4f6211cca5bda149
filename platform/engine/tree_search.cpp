/*
 * Walks the display tree depth-first and builds both searches on that one walk, each passing a
 * visitor that keeps the objects that match.
 */
#include "platform/engine/tree_search.hpp"

#include "platform/engine/group.hpp"

namespace engine {

void forEachInTree(const DisplayPtr& root, const std::function<void(const DisplayPtr&)>& visit, bool includeHidden) {
  if (!root || (!includeHidden && !root->isShown())) return;
  visit(root);
  if (const auto* group = dynamic_cast<const Group*>(root.get())) {
    for (const DisplayPtr& child : group->children()) forEachInTree(child, visit, includeHidden);
  }
}

std::vector<DisplayPtr> findShown(const DisplayPtr& root, const std::function<bool(const DisplayObject&)>& match) {
  std::vector<DisplayPtr> found;
  forEachInTree(root, [&](const DisplayPtr& object) {
    if (match(*object)) found.push_back(object);
  });
  return found;
}

DisplayPtr findFrontMost(const DisplayPtr& root, const std::function<bool(const DisplayObject&)>& match) {
  DisplayPtr found;
  forEachInTree(root, [&](const DisplayPtr& object) {
    // Each match replaces the one before; as the walk goes from back to front, the one left at the
    // end is the front-most.
    if (match(*object)) found = object;
  });
  return found;
}

}  // namespace engine

#pragma once

#include <functional>

#include "platform/engine/display_object.hpp"

// Searches of the display tree, written once for the drivers, the tests and
// the tools that look for what a person sees.
namespace engine {

// Visits `root` and everything under it in drawing order (a group before
// its children, its children from the bottom up). Skips what is not shown,
// with everything under it, unless `includeHidden`.
void forEachInTree(const DisplayPtr& root, const std::function<void(const DisplayPtr&)>& visit,
                   bool includeHidden = false);

// Every shown object under `root` (itself included) that matches, in
// drawing order; the last is the front-most.
std::vector<DisplayPtr> findShown(const DisplayPtr& root, const std::function<bool(const DisplayObject&)>& match);

// The front-most shown object that matches, or null.
DisplayPtr findFrontMost(const DisplayPtr& root, const std::function<bool(const DisplayObject&)>& match);

}  // namespace engine

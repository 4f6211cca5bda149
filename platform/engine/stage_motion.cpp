/*
 * Answers whether new frames are needed by asking the runtime first and searching the display tree
 * for a playing sprite only when that gives no yes.
 */
#include "platform/engine/stage_motion.hpp"

#include "platform/engine/group.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/engine/sprite.hpp"

namespace engine {
namespace {

// A hidden or fully transparent group returns before its children are visited, so a sprite playing
// inside it does not count.
bool playsSprite(const DisplayObject& object) {
  if (!object.isVisible() || object.alpha() <= 0) return false;
  if (const auto* sprite = dynamic_cast<const Sprite*>(&object)) return sprite->isPlaying();
  if (const auto* group = dynamic_cast<const Group*>(&object)) {
    for (const DisplayPtr& child : group->children()) {
      if (child && playsSprite(*child)) return true;
    }
  }
  return false;
}

}  // namespace

bool stageMoves(const port::DeviceHost* host, const DisplayObject* root) {
  if (const auto* runtime = dynamic_cast<const Runtime*>(host)) {
    if (runtime->wantsFrames()) return true;
  }
  return root != nullptr && playsSprite(*root);
}

}  // namespace engine

/*
 * Decides whether the stage still changes by itself, asking the engine's runtime first and
 * searching the display tree only if that wants no frames.
 */
#include "platform/qt/stage_motion.hpp"

#include "platform/engine/group.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/engine/sprite.hpp"

namespace desktop {
namespace {

// A hidden or fully transparent group cuts off its whole subtree, so a sprite playing inside it
// does not count.
bool playsSprite(const engine::DisplayObject& object) {
  if (!object.isVisible() || object.alpha() <= 0) return false;
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&object)) return sprite->isPlaying();
  if (const auto* group = dynamic_cast<const engine::Group*>(&object)) {
    for (const engine::DisplayPtr& child : group->children()) {
      if (child && playsSprite(*child)) return true;
    }
  }
  return false;
}

}  // namespace

bool stageMoves(const port::DeviceHost* host, const engine::DisplayObject* root) {
  if (const auto* runtime = dynamic_cast<const engine::Runtime*>(host)) {
    if (runtime->wantsFrames()) return true;
  }
  return root != nullptr && playsSprite(*root);
}

}  // namespace desktop

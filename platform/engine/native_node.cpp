#include "platform/engine/native_node.hpp"

#include "platform/engine/stage.hpp"

namespace engine {

NativeNodeBase::~NativeNodeBase() {
  if (attachedTo_ != nullptr) attachedTo_->detachNative(this);
}

port::NativePlacement NativeNodeBase::placement() const {
  return {contentBounds(), effectiveAlpha(), isShown() && !underModal_};
}

void NativeNodeBase::syncPlacement() {
  const port::NativePlacement now = placement();
  if (placed_ && now == last_) return;
  placed_ = true;
  last_ = now;
  baseControl().place(now);
}

void NativeNodeBase::onStageChanged(Stage* stage) {
  if (attachedTo_ != stage) {
    if (attachedTo_ != nullptr) attachedTo_->detachNative(this);
    attachedTo_ = stage;
    if (stage != nullptr) stage->attachNative(this);
  }
  // On a stage it shows where it stands at once; off one it hides at once.
  syncPlacement();
}

}  // namespace engine

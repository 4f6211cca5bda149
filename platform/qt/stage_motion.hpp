#pragma once

namespace engine {
class DisplayObject;
}
namespace port {
class DeviceHost;
}

namespace desktop {

// Whether the picture will change without anything from outside: the
// engine runs a transition (one still waiting for its delay too) or a frame
// listener, or a visible sprite plays under `root`.
bool stageMoves(const port::DeviceHost* host, const engine::DisplayObject* root);

}  // namespace desktop

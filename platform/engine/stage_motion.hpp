#pragma once

namespace port {
class DeviceHost;
}

namespace engine {

class DisplayObject;

// Whether the picture will change without anything from outside: the
// engine runs a transition (one still waiting for its delay too) or a frame
// listener, or a visible sprite plays under `root`.
// A device need draw no new frame while it is false and nothing came in
// (a touch, a task of the loop, a resize).
bool stageMoves(const port::DeviceHost* host, const DisplayObject* root);

}  // namespace engine

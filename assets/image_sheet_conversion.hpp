#pragma once

#include "assets/sheet_descriptor.hpp"
#include "platform/engine/image_sheet.hpp"

namespace assets {

// The engine's image sheet for a descriptor: the base image file and every
// frame's rectangle, in number order. The engine picks the "@2x" or "@4x"
// file itself and scales the rectangles to it.
engine::SheetPtr makeImageSheet(const SheetDescriptor& descriptor);

}  // namespace assets

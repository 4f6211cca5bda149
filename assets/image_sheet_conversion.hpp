#pragma once

#include <filesystem>

#include "assets/sheet_descriptor.hpp"
#include "platform/engine/image_sheet.hpp"

namespace assets {

// The engine's image sheet for a descriptor: the base image file and every
// frame's rectangle, in number order. The engine picks the "@2x" or "@4x"
// file itself and scales the rectangles to it. The file is taken in
// `directory` (the app's resource directory) when one is given.
engine::SheetPtr makeImageSheet(const SheetDescriptor& descriptor,
                                const std::filesystem::path& directory = {});

}  // namespace assets

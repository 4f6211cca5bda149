#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <QSizeF>

#include "tools/art/canvas.hpp"

namespace art {

// A picture of its own file, "gfx/name.png", drawn at its size in units.
struct PlainImage {
  std::string file;
  QSizeF size;
  Paint paint;
};

// The single images: backgrounds, boxes, avatars and masks, placeholders,
// the agent pictures and the photo directions.
const std::vector<PlainImage>& plainImages();

// Writes every plain image at its three resolutions.
bool writePlainImages(const std::filesystem::path& resources, std::string& error);

}  // namespace art

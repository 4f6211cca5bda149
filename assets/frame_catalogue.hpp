#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "assets/sheet_packer.hpp"

namespace assets {

// One frame of the art: its name and size. A few frames have a fixed place
// in the sheet; the packer lays out all others.
struct CatalogueFrame {
  constexpr CatalogueFrame(std::string_view frameName, int frameWidth, int frameHeight,
                           std::optional<Position> fixedAt = std::nullopt)
      : name(frameName), width(frameWidth), height(frameHeight), at(fixedAt) {}

  std::string_view name;
  int width;
  int height;
  std::optional<Position> at;
};

// Everything a sheet is made from: the frames in number order (by name, in
// byte order), the base image's size, whether the frames carry trim fields,
// and how the packer spaces them.
struct SheetCatalogue {
  int number = 0;
  int contentWidth = 0;
  int contentHeight = 0;
  bool trimFields = false;
  PackRules packing;
  std::span<const CatalogueFrame> frames;
};

// The nine sheets, sheet n at index n - 1.
std::span<const SheetCatalogue> frameCatalogue();

}  // namespace assets

#pragma once

#include <optional>
#include <span>
#include <vector>

namespace assets {

struct Position {
  int x = 0;
  int y = 0;

  friend bool operator==(const Position&, const Position&) = default;
};

// How frames are laid out in a sheet: the free border at the top and left
// edges, and the gap kept between two placed frames.
struct PackRules {
  int margin = 0;
  int spacing = 0;
};

// A frame to place; a pinned frame keeps its given corner.
struct PackItem {
  int width = 0;
  int height = 0;
  std::optional<Position> pinned;
};

// The top left corner of every item, in item order, inside a sheet of the
// given size; nothing when the items do not fit, or when a size, the margin
// or the spacing is negative or a size or corner lies beyond 2^20 units.
// Pinned items stay where they are; the others go around them, `spacing`
// apart from every frame. Pure integer work: the same input always gives the
// same layout.
std::optional<std::vector<Position>> packSheet(std::span<const PackItem> items, int contentWidth,
                                               int contentHeight, PackRules rules);

}  // namespace assets

#include "assets/sheet_packer.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace assets {
namespace {

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int right() const { return x + width; }
  int bottom() const { return y + height; }
  friend bool operator==(const Box&, const Box&) = default;
};

bool intersects(const Box& a, const Box& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool contains(const Box& outer, const Box& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

// The free area of a sheet as maximal rectangles, which may overlap each
// other; every box that fits in one of them fits in the sheet.
class FreeSpace {
 public:
  explicit FreeSpace(Box area) : boxes_{area} {}

  const std::vector<Box>& boxes() const { return boxes_; }

  void occupy(const Box& used) {
    std::vector<Box> split;
    for (const Box& f : boxes_) {
      if (!intersects(f, used)) {
        split.push_back(f);
        continue;
      }
      if (used.x > f.x) split.push_back({f.x, f.y, used.x - f.x, f.height});
      if (used.right() < f.right())
        split.push_back({used.right(), f.y, f.right() - used.right(), f.height});
      if (used.y > f.y) split.push_back({f.x, f.y, f.width, used.y - f.y});
      if (used.bottom() < f.bottom())
        split.push_back({f.x, used.bottom(), f.width, f.bottom() - used.bottom()});
    }
    // Drop every box that lies inside another; of equal boxes keep the first.
    boxes_.clear();
    for (std::size_t i = 0; i < split.size(); ++i) {
      bool redundant = false;
      for (std::size_t j = 0; j < split.size() && !redundant; ++j) {
        redundant = j != i && contains(split[j], split[i]) && (split[j] != split[i] || j < i);
      }
      if (!redundant) boxes_.push_back(split[i]);
    }
  }

 private:
  std::vector<Box> boxes_;
};

// Sizes and corners are refused beyond this many units (far above any
// image), so that no sum of them below can overflow.
constexpr int kMaxExtent = 1 << 20;

bool inRange(int value, int lowest) { return value >= lowest && value <= kMaxExtent; }

bool measurable(std::span<const PackItem> items, int contentWidth, int contentHeight, PackRules rules) {
  if (!inRange(contentWidth, 0) || !inRange(contentHeight, 0) || !inRange(rules.margin, 0) ||
      !inRange(rules.spacing, 0)) {
    return false;
  }
  return std::all_of(items.begin(), items.end(), [](const PackItem& item) {
    return inRange(item.width, 0) && inRange(item.height, 0) &&
           (!item.pinned || (inRange(item.pinned->x, -kMaxExtent) && inRange(item.pinned->y, -kMaxExtent)));
  });
}

}  // namespace

// Max-rects packing: the frames go in by falling area (ties by number), each
// to the free spot that leaves its bottom edge highest, then leftmost. Every
// frame is inflated by `spacing` to the right and below, and the free area by
// as much past the sheet's edges, so frames keep the gap between them without
// losing it at the edges.
std::optional<std::vector<Position>> packSheet(std::span<const PackItem> items, int contentWidth,
                                               int contentHeight, PackRules rules) {
  if (!measurable(items, contentWidth, contentHeight, rules)) return std::nullopt;
  const int s = rules.spacing;
  FreeSpace space({rules.margin, rules.margin, contentWidth - rules.margin + s,
                   contentHeight - rules.margin + s});
  std::vector<Position> placed(items.size());
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PackItem& item = items[i];
    if (item.pinned) {
      placed[i] = *item.pinned;
      space.occupy({item.pinned->x, item.pinned->y, item.width + s, item.height + s});
    } else {
      open.push_back(i);
    }
  }
  const auto area = [&](std::size_t i) { return static_cast<long long>(items[i].width) * items[i].height; };
  std::stable_sort(open.begin(), open.end(),
                   [&](std::size_t a, std::size_t b) { return area(a) > area(b); });

  for (const std::size_t i : open) {
    const int w = items[i].width + s;
    const int h = items[i].height + s;
    std::optional<std::pair<int, int>> best;  // (bottom edge, x); ties keep the first spot
    Position at;
    for (const Box& f : space.boxes()) {
      if (w > f.width || h > f.height) continue;
      const std::pair score{f.y + h, f.x};
      if (!best || score < *best) {
        best = score;
        at = {f.x, f.y};
      }
    }
    if (!best) return std::nullopt;
    placed[i] = at;
    space.occupy({at.x, at.y, w, h});
  }
  return placed;
}

}  // namespace assets

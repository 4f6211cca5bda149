/*
 * Builds the reading list for a screen reader in two passes: a walk over the stage's display tree
 * that collects entries, then a sort of those entries into rows. The walk works out each object's
 * role and name and drops what has no visible area. Each row is then put in left-to-right order
 * and only after that searched for single letters to join, since joining looks at neighbours
 * alone. Nothing is kept between calls, so each call reflects the stage as it stands.
 */
#include "platform/web/accessible_mirror.hpp"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "platform/engine/group.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/tree_search.hpp"
#include "platform/engine/widgets/button.hpp"
#include "platform/web/page_control.hpp"

namespace web {
namespace {

// Rows of the reading order: what starts within this many units of the same
// height reads left to right.
constexpr double kRowUnits = 4;

// Rectangles that do not meet give a maximum below the minimum, so a result needs hasArea before
// it is used as a real area.
port::Rect intersection(const port::Rect& a, const port::Rect& b) {
  return {std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax), std::min(a.yMax, b.yMax)};
}

bool hasArea(const port::Rect& r) { return r.xMax > r.xMin && r.yMax > r.yMin; }

// What of `object` its clipping containers and the screen let show.
port::Rect visiblePart(const engine::DisplayObject& object, const port::Rect& screen) {
  port::Rect shown = intersection(object.contentBounds(), screen);
  // Only a Container cuts its contents; other groups on the way up are passed over. The climb ends
  // early once nothing is left to show.
  for (const engine::Group* up = object.parent(); up != nullptr && hasArea(shown); up = up->parent()) {
    if (dynamic_cast<const engine::Container*>(up) != nullptr) shown = intersection(shown, up->contentBounds());
  }
  return shown;
}

// Finds a button's parts at any depth, provided the button was put in the set before its parts are
// visited.
bool insideAny(const engine::DisplayObject& object, const std::unordered_set<const engine::DisplayObject*>& groups) {
  for (const engine::Group* up = object.parent(); up != nullptr; up = up->parent()) {
    if (groups.contains(up)) return true;
  }
  return false;
}

// One code point of UTF-8.
bool oneLetter(std::string_view text) {
  if (text.empty()) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  // The lead byte tells the length: "é" is two bytes led by 0xC3, so it counts as one letter. A
  // stray continuation byte gives 0, which no text that gets here matches.
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  return length == text.size();
}

// Within one row: letters drawn one by one, close together, become one
// heading of their words (a wider gap between two letters is a space).
std::vector<MirrorEntry> joinSpacedLetters(std::vector<MirrorEntry> row) {
  std::vector<MirrorEntry> out;
  auto letter = [](const MirrorEntry& e) { return e.role == MirrorEntry::Role::Text && oneLetter(e.name); };
  for (std::size_t i = 0; i < row.size();) {
    std::size_t end = i + 1;
    std::string words = row[i].name;
    port::Rect frame = row[i].frame;
    while (letter(row[i]) && end < row.size() && letter(row[end])) {
      const double height = std::max(row[end - 1].frame.height(), row[end].frame.height());
      const double gap = row[end].frame.xMin - row[end - 1].frame.xMax;
      // The limits grow with the taller of the two letters. At a height of 12, a gap up to 4 joins
      // them directly, one above 4 and up to 18 adds a space, and a wider one ends the heading.
      if (gap > 1.5 * height) break;
      if (gap > height / 3) words += ' ';
      words += row[end].name;
      frame = {std::min(frame.xMin, row[end].frame.xMin), std::min(frame.yMin, row[end].frame.yMin),
               std::max(frame.xMax, row[end].frame.xMax), std::max(frame.yMax, row[end].frame.yMax)};
      ++end;
    }
    if (end - i > 1) {
      // The heading is a copy of the first letter's entry, so its `object` is that first letter,
      // while its frame covers the whole run.
      MirrorEntry heading = row[i];
      heading.role = MirrorEntry::Role::Heading;
      heading.name = std::move(words);
      heading.frame = frame;
      out.push_back(std::move(heading));
    } else {
      out.push_back(std::move(row[i]));
    }
    i = end;
  }
  return out;
}

bool blank(std::string_view text) {
  // Empty text counts as blank too.
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// "sign_in_up@2x" -> "sign in": without the density, the state and the
// words that only say what shape the picture is.
std::string wordsOfPicture(std::string_view name) {
  std::string_view base = name.substr(0, name.find('@'));
  if (const auto dot = base.rfind('.'); dot != std::string_view::npos) base = base.substr(0, dot);
  if (const auto slash = base.rfind('/'); slash != std::string_view::npos) base = base.substr(slash + 1);
  static constexpr std::string_view kSilent[] = {"up", "down", "normal", "pressed", "btn", "button",
                                                 "box", "longbox", "corner", "img", "icon"};
  std::string words;
  std::size_t start = 0;
  while (start <= base.size()) {
    std::size_t end = base.find_first_of("_- ", start);
    if (end == std::string_view::npos) end = base.size();
    const std::string_view word = base.substr(start, end - start);
    // Whole words are compared, with case: "up" is dropped but "upload" and "Up" stay.
    const bool silent = std::find(std::begin(kSilent), std::end(kSilent), word) != std::end(kSilent);
    if (!word.empty() && !silent) {
      if (!words.empty()) words += ' ';
      words += word;
    }
    // After the last word this is one past the size, which ends the loop.
    start = end + 1;
  }
  return words;
}

std::string capitalised(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

// A label is returned unchanged, while a picture name or id is cut into words: the id "btn_save"
// gives "Save". The result is empty when none of them yields a word.
std::string buttonNameOf(std::string_view label, std::string_view pictureName, std::string_view id) {
  if (!blank(label)) return std::string(label);
  std::string words = wordsOfPicture(pictureName);
  if (words.empty() && id != "button") words = wordsOfPicture(id);
  return capitalised(std::move(words));
}

std::vector<MirrorEntry> mirrorOf(engine::Stage& stage) {
  const engine::ContentMapping& mapping = stage.mapping();
  // The screen's corners are turned from pixels into content units, the units of the bounds they
  // are compared with.
  const port::Point topLeft = mapping.pixelToContent(0, 0);
  const port::Point bottomRight = mapping.pixelToContent(mapping.screen.width, mapping.screen.height);
  const port::Rect screen{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};

  std::vector<MirrorEntry> entries;
  std::unordered_set<const engine::DisplayObject*> buttons;
  engine::forEachInTree(stage.shared_from_this(), [&](const engine::DisplayPtr& object) {
    // This comes before the modal test, so a wholly transparent modal layer does not clear what
    // was collected.
    if (object->effectiveAlpha() <= 0) return;
    if (object->isModal()) {
      // Nothing beneath a shown modal layer can be reached.
      entries.clear();
      buttons.clear();
      return;
    }
    if (insideAny(*object, buttons)) return;
    MirrorEntry entry;
    if (const auto* button = dynamic_cast<const engine::Button*>(object.get())) {
      // Registered before the visibility test below, so the label of a button out of sight does
      // not become an entry of its own.
      buttons.insert(button);
      entry.role = MirrorEntry::Role::Button;
      entry.disabled = !button->isEnabled();
      entry.name = buttonNameOf(button->label() ? button->label()->text() : std::string(),
                                button->image() ? button->image()->describe() : std::string(), button->id());
    } else if (const auto* text = dynamic_cast<const engine::Text*>(object.get())) {
      if (blank(text->text())) return;
      entry.role = MirrorEntry::Role::Text;
      entry.name = text->text();
    } else if (auto* native = dynamic_cast<engine::NativeNodeBase*>(object.get())) {
      const auto* element = dynamic_cast<const PageControl*>(&native->baseControl());
      // A native control's placement has its own visibility and alpha, tested in addition to the
      // object's alpha above.
      const port::NativePlacement placed = native->placement();
      if (element == nullptr || !placed.visible || placed.alpha <= 0) return;
      entry.role = MirrorEntry::Role::Field;
      entry.control = element->pageId();
    } else {
      return;
    }
    const port::Rect shown = visiblePart(*object, screen);
    if (!hasArea(shown)) return;
    // The frame is the full bounds, not the visible part, so a half-clipped entry is sorted by its
    // unclipped top.
    entry.frame = object->contentBounds();
    entry.object = object;
    entries.push_back(std::move(entry));
  });
  // Top to bottom; what starts within a row's height of a row's first
  // entry reads in that row, left to right.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const MirrorEntry& a, const MirrorEntry& b) { return a.frame.yMin < b.frame.yMin; });
  std::vector<MirrorEntry> read;
  for (auto row = entries.begin(); row != entries.end();) {
    const double top = row->frame.yMin;
    // Measured from the row's first entry, not the previous one: with tops 10, 13 and 15, the row
    // holds 10 and 13, and 15 starts the next. The first entry never matches, so each row has at
    // least one.
    auto end = std::find_if(row, entries.end(), [top](const MirrorEntry& e) { return e.frame.yMin >= top + kRowUnits; });
    std::stable_sort(row, end, [](const MirrorEntry& a, const MirrorEntry& b) { return a.frame.xMin < b.frame.xMin; });
    for (MirrorEntry& entry : joinSpacedLetters({std::make_move_iterator(row), std::make_move_iterator(end)})) {
      read.push_back(std::move(entry));
    }
    row = end;
  }
  return read;
}

}  // namespace web

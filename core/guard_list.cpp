/*
 * Picks the guards out of a "getGuards" answer, telling an answer without a list (nothing) from
 * one whose list is empty.
 */
#include "core/guard_list.hpp"

namespace core {
namespace {

constexpr std::size_t kMostUrlBytes = 2048;

constexpr FieldRule kGuardRules[] = {
    idField("objectId"),
    {"userPhoto", FieldRule::Kind::File, 0, 0, kMostUrlBytes},
};

}  // namespace

std::optional<Record> guardListOf(const Record& response, const Note& note) {
  const auto list = response.is_object() ? response.find("result") : response.end();
  if (list == response.end() || !list->is_array()) {
    noteLine(note, "getGuards: the answer holds no list");
    return std::nullopt;
  }
  // The range is the whole list, as no closing entry follows the guards here.
  return checkedEntries(*list, 0, list->size(), kGuardRules, kMostGuards, "getGuards", note);
}

}  // namespace core

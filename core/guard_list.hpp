#pragma once

#include <cstddef>
#include <optional>

#include "core/checked_record.hpp"

namespace core {

// An event books at most this many agents, and so has as many guards.
inline constexpr std::size_t kMostGuards = 20;

// The guards of an event as "getGuards" answers them (`result` of the
// response, a plain list of `_User` records): those with an id and, when
// they have one, a photo that is a file with a web address of at most
// 2048 bytes; at most kMostGuards of them. Nothing when the answer holds
// no list: the call counts as failed.
std::optional<Record> guardListOf(const Record& response, const Note& note = {});

}  // namespace core

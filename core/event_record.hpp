#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/checked_record.hpp"

// What the app accepts of an event (a job to a Guard) in the lists of
// "getEvents" and "getJobs": the bounds a booking can have.
namespace core {

// The most entries a list answer is read for (the backend sends no more).
inline constexpr std::size_t kMostListEntries = 1000;

// Instants the app takes from the backend: from 2000 to 2100.
inline constexpr std::int64_t kEarliestInstant = 946'684'800;
inline constexpr std::int64_t kLatestInstant = 4'102'444'800;

// The rules of an event record: an id and a start in range are required;
// 3 to 8 hours, 1 to 20 agents, the numbered kinds, a zone within ±14 hours,
// a rate of 0 to 10 000 dollars, a position, address parts of at most 400
// bytes, notes of at most 4000, up to 20 languages of at most 100 bytes.
std::span<const FieldRule> eventRules();

// The server's time of a closing entry ({"servertime": seconds}), floored,
// when it is an instant in range.
std::optional<std::int64_t> serverTimeOf(const Record& closing);

}  // namespace core

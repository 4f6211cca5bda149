#pragma once

#include <nlohmann/json.hpp>

namespace core {

// Empties a record (a long list of records, say), freeing its values from
// the leaves up; it is left an empty list or record. The JSON library's own
// freeing first moves every value of a nested record into a list of its
// own (so that no depth can exhaust the stack), which for a long list of
// shallow records costs several times the freeing itself. Records read
// from outside are at most port::kJsonDepthLimit deep, so the recursion
// here is bounded by that.
void releaseRecord(nlohmann::json& record);

}  // namespace core

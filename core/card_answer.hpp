#pragma once

#include <optional>
#include <string>

#include "core/checked_record.hpp"

namespace core {

// The card the processor keeps, as "updatecreditcard" answers it.
struct StoredCard {
  std::string source;  // the processor's id of the card: 1 to 255 printable bytes
  std::string last4;   // four digits
  int month = 0;       // 1 to 12
  int year = 0;        // 2000 to 2100
};

// The card of the processor's customer record (`result` of the response):
// `default_source`, and `last4`, `exp_month`, `exp_year` of the first entry
// of `data` of `sources`. Nothing, with a line through `note` naming what
// is wrong, when any of them is missing or out of range.
std::optional<StoredCard> storedCardOf(const Record& response, const Note& note = {});

}  // namespace core

/*
 * Pulls one stored card out of a customer record, going from `result` to `default_source`, then to
 * the first entry of `sources.data`. Each step checks the JSON type before reading deeper, and the
 * first failure ends in `refused`, which writes one line and returns nothing.
 */
#include "core/card_answer.hpp"

#include "core/clean_text.hpp"
#include "core/record_fields.hpp"

namespace core {
namespace {

constexpr std::size_t kMostSourceBytes = 255;

// Both fields are required, so once `checkRecord` passes, the casts to int at the end work on
// whole numbers of at most 2100.
constexpr FieldRule kCardRules[] = {
    wholeField("exp_month", 1, 12, true),
    wholeField("exp_year", 2000, 2100, true),
};

bool isLast4(const std::string& text) {
  if (text.size() != 4) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<StoredCard> refused(const Note& note, const std::string& why) {
  noteLine(note, "updatecreditcard: " + why);
  return std::nullopt;
}

}  // namespace

std::optional<StoredCard> storedCardOf(const Record& response, const Note& note) {
  const auto found = response.is_object() ? response.find("result") : response.end();
  if (found == response.end() || !found->is_object()) return refused(note, "the answer holds no customer record");
  const Record& customer = *found;
  const std::string source = textOf(customer, "default_source");
  if (source.empty() || source.size() > kMostSourceBytes || hasControlCharacters(source)) {
    return refused(note, "default_source missing or out of range");
  }
  // `value` may only be called on an object, and a present `sources` can still be of another type;
  // hence the second check before `data` is read.
  const Record sources = customer.value("sources", Record::object());
  const Record data = sources.is_object() ? sources.value("data", Record()) : Record();
  if (!data.is_array() || data.empty()) return refused(note, "the answer holds no card");
  // A copy, because the response is const and `checkRecord` needs a record it may change.
  Record card = data[0];
  if (auto reason = checkRecord(card, kCardRules)) return refused(note, "card " + *reason);
  const std::string last4 = textOf(card, "last4");
  if (!isLast4(last4)) return refused(note, "card last4 is no four digits");
  return StoredCard{source, last4, static_cast<int>(wholeOf(card, "exp_month")),
                    static_cast<int>(wholeOf(card, "exp_year"))};
}

}  // namespace core

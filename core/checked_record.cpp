/*
 * Checks JSON records field by field against rule tables and gathers the entries of a list that
 * pass. `checkRecord` hands each field that is present to `checkField`, which tests type and range
 * and rewrites texts in place. `keptEntries` runs this over a slice of a list, on entries its
 * callback has copied or moved out, and reports what it drops through `noteLine`. Reasons name the
 * field and the kind of failure, not the value found.
 */
#include "core/checked_record.hpp"

#include <cmath>
#include <string_view>

#include "core/clean_text.hpp"

namespace core {
namespace {

// Explicit ranges keep the test to ASCII whatever the locale; an empty text is no id.
bool isId(const Record& value) {
  if (!value.is_string()) return false;
  const std::string& id = value.get_ref<const std::string&>();
  if (id.empty() || id.size() > 32) return false;
  for (const char c : id) {
    const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letterOrDigit) return false;
  }
  return true;
}

bool numberWithin(const Record& value, double least, double most, bool whole) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  if (!std::isfinite(number) || number < least || number > most) return false;
  // A whole number may be stored as a float: 12.0 passes, 12.5 does not.
  return !whole || std::floor(number) == number;
}

// Printable ASCII within the bound (most texts of an answer): cleaning
// would give the same text.
bool plainWithin(const std::string& text, std::size_t maxBytes, bool keepLineBreaks) {
  if (text.size() > maxBytes) return false;
  for (const char c : text) {
    // Bytes of 0x80 and above fail here whether char is signed (they are negative) or unsigned
    // (they exceed 0x7F), so non-ASCII text goes on to `cleanText`.
    const bool printable = c >= 0x20 && c < 0x7F;
    if (!printable && !(keepLineBreaks && c == '\n')) return false;
  }
  return true;
}

// False means only that the value is no string. A text that is too long or holds control
// characters is shortened or stripped and still passes, possibly ending up empty.
bool cleanInPlace(Record& value, std::size_t maxBytes, bool keepLineBreaks) {
  if (!value.is_string()) return false;
  std::string& text = value.get_ref<std::string&>();
  if (!plainWithin(text, maxBytes, keepLineBreaks)) text = cleanText(text, maxBytes, keepLineBreaks);
  return true;
}

// The field passes its rule (its texts cleaned), or the reason it fails.
std::optional<std::string> checkField(Record& value, const FieldRule& rule) {
  using Kind = FieldRule::Kind;
  const std::string name = rule.name;
  switch (rule.kind) {
    case Kind::Id:
      if (!isId(value)) return name + " is no id";
      return std::nullopt;
    case Kind::Whole:
    case Kind::Number:
      if (!numberWithin(value, rule.least, rule.most, rule.kind == Kind::Whole)) return name + " out of range";
      return std::nullopt;
    case Kind::Text:
    case Kind::Lines:
      if (!cleanInPlace(value, rule.maxBytes, rule.kind == Kind::Lines)) return name + " is no text";
      return std::nullopt;
    case Kind::TextList:
      // `most` counts the entries here, while `maxBytes` bounds each one separately. One entry
      // that is no text fails the whole field.
      if (!value.is_array() || value.size() > static_cast<std::size_t>(rule.most)) return name + " is no short list";
      for (Record& entry : value) {
        if (!cleanInPlace(entry, rule.maxBytes, false)) return name + " holds what is no text";
      }
      return std::nullopt;
    case Kind::GeoPoint: {
      // An absent coordinate is read as null, which `numberWithin` refuses as no number. The
      // object test comes first because `value` throws on other types.
      const bool point = value.is_object() && numberWithin(value.value("latitude", Record()), -90, 90, false) &&
                         numberWithin(value.value("longitude", Record()), -180, 180, false);
      if (!point) return name + " is no position";
      return std::nullopt;
    }
    case Kind::File: {
      const auto url = value.is_object() ? value.find("url") : value.end();
      // The url is refused rather than cleaned, since dropping characters would turn it into a
      // different address. An empty url passes.
      if (url == value.end() || !url->is_string() || url->get_ref<const std::string&>().size() > rule.maxBytes ||
          hasControlCharacters(url->get_ref<const std::string&>())) {
        return name + " is no file";
      }
      return std::nullopt;
    }
  }
  return name + " has no rule";
}

}  // namespace

// Stops at the first rule that fails, so texts of earlier rules may already be cleaned in a record
// that is then refused. The order of the rules decides which reason is reported.
std::optional<std::string> checkRecord(Record& record, std::span<const FieldRule> rules) {
  if (!record.is_object()) return "not a record";
  for (const FieldRule& rule : rules) {
    // The iterator points into the record itself, so what `checkField` cleans is changed in the
    // caller's record.
    const auto found = record.find(std::string_view(rule.name));
    if (found == record.end() || found->is_null()) {
      if (rule.required) return std::string(rule.name) + " missing";
      continue;
    }
    if (auto reason = checkField(*found, rule)) return reason;
  }
  return std::nullopt;
}

namespace {

// The entries from `first` to before `end` that pass the rules, each got
// through `entryAt(i)`, with the lines of those left out.
template <class EntryAt>
Record keptEntries(EntryAt entryAt, std::size_t first, std::size_t end, std::span<const FieldRule> rules,
                   std::size_t most, const char* what, const Note& note) {
  constexpr std::size_t kLinesEach = 5;  // then one line for the rest
  Record kept = Record::array();
  // Callers must pass `first` no greater than `end`, and `end` within the list: the subtraction is
  // unsigned and the entries are read by index. With first 2, end 12 and most 4, `last` is 6, and
  // the 6 entries from there on are reported as left out.
  const std::size_t last = end - first > most ? first + most : end;
  kept.get_ref<Record::array_t&>().reserve(last - first);
  std::size_t leftOut = 0;
  for (std::size_t i = first; i < last; ++i) {
    // A value of its own in both variants, so cleaning a copied entry leaves the source list
    // untouched.
    Record entry = entryAt(i);
    if (auto reason = checkRecord(entry, rules)) {
      if (++leftOut <= kLinesEach) {
        // Entries are numbered from 1 at `first`, not by list index: with first 2, the entry at
        // index 4 is reported as entry 3.
        noteLine(note, std::string(what) + ": entry " + std::to_string(i - first + 1) + " left out: " + *reason);
      }
      continue;
    }
    kept.push_back(std::move(entry));
  }
  // With 8 failing entries, five get their own line and this one reports 3 more.
  if (leftOut > kLinesEach) {
    noteLine(note, std::string(what) + ": " + std::to_string(leftOut - kLinesEach) + " more entries left out");
  }
  if (last < end) {
    noteLine(note, std::string(what) + ": " + std::to_string(end - last) + " entries past the first " +
                       std::to_string(most) + " left out");
  }
  return kept;
}

}  // namespace

Record checkedEntries(const Record& list, std::size_t first, std::size_t end, std::span<const FieldRule> rules,
                      std::size_t most, const char* what, const Note& note) {
  return keptEntries([&list](std::size_t i) { return list[i]; }, first, end, rules, most, what, note);
}

Record takeCheckedEntries(Record& list, std::size_t first, std::size_t end, std::span<const FieldRule> rules,
                          std::size_t most, const char* what, const Note& note) {
  // Moving happens before the check, so a refused entry is gone from `list` as well.
  return keptEntries([&list](std::size_t i) { return std::move(list[i]); }, first, end, rules, most, what, note);
}

void noteLine(const Note& note, const std::string& line) {
  if (note) note(line);
}

}  // namespace core

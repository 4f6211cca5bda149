#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

// Records of the backend's answers checked before the app keeps them: every
// field the app reads is of its type and within what a real record can hold,
// and every text is bounded and clean (core/clean_text.hpp). A record that
// fails is left out, with a diagnostic line naming the field, never a value.
namespace core {

using Record = nlohmann::json;

// Where the diagnostic lines go (the app's print function); may be empty.
using Note = std::function<void(const std::string&)>;

// What one field may hold. An absent or null field passes unless required;
// a field of the wrong type, or out of range, fails the record.
struct FieldRule {
  enum class Kind {
    Id,        // an objectId: 1 to 32 letters and digits
    Whole,     // a whole number from least to most
    Number,    // a finite number from least to most
    Text,      // a text, cleaned and cut to maxBytes
    Lines,     // a text whose line feeds stay, cleaned and cut to maxBytes
    TextList,  // a list of at most `most` texts, each cleaned and cut to maxBytes
    GeoPoint,  // an object with a latitude and a longitude in degrees
    File,      // a File: an object with a `url` text of at most maxBytes
  };
  const char* name;
  Kind kind;
  double least = 0;
  double most = 0;
  std::size_t maxBytes = 0;
  bool required = false;
};

constexpr FieldRule idField(const char* name, bool required = true) {
  return {name, FieldRule::Kind::Id, 0, 0, 32, required};
}
constexpr FieldRule wholeField(const char* name, double least, double most, bool required = false) {
  return {name, FieldRule::Kind::Whole, least, most, 0, required};
}
constexpr FieldRule numberField(const char* name, double least, double most, bool required = false) {
  return {name, FieldRule::Kind::Number, least, most, 0, required};
}
constexpr FieldRule textField(const char* name, std::size_t maxBytes) {
  return {name, FieldRule::Kind::Text, 0, 0, maxBytes, false};
}

// Checks the record against the rules and cleans its texts in place. The
// reason it is of no use ("numGuards out of range"), or nothing when it
// passes. Fields without a rule stay as they are.
std::optional<std::string> checkRecord(Record& record, std::span<const FieldRule> rules);

// The entries of `list` from `first` to before `end` that pass the rules,
// looking at no more than the first `most`. The first few left out get a
// line "<what>: entry N left out: <reason>" through `note`, the others and
// those past `most` a line of their number.
Record checkedEntries(const Record& list, std::size_t first, std::size_t end, std::span<const FieldRule> rules,
                      std::size_t most, const char* what, const Note& note);

// The same, the entries moved out of `list` instead of copied (those it
// looks at are left null there): for a long answer the caller keeps.
Record takeCheckedEntries(Record& list, std::size_t first, std::size_t end, std::span<const FieldRule> rules,
                          std::size_t most, const char* what, const Note& note);

// Writes the line through `note` when there is one.
void noteLine(const Note& note, const std::string& line);

}  // namespace core

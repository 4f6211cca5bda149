// The guard's e-mail pattern: an address anywhere in the text, with two to
// four letters or digits after a "." in its domain.

#include "screens/entry/email_pattern.hpp"

#include <gtest/gtest.h>

namespace {

TEST(EmailPattern, FindsAnAddressAnywhereInTheText) {
  struct Row {
    const char* text;
    bool passes;
  };
  const Row rows[] = {
      {"bo@example.com", true},
      {"Bo.Kim+jobs%x-1@mail-1.example.org", true},
      {"my address is bo@example.com, thanks", true},  // text around a valid address
      {"bo@example.c", false},                         // one letter after the last "."
      {"bo@example.c!", false},
      {"bo@.com", false},       // nothing between "@" and "."
      {"@example.com", false},  // nothing before "@"
      {"bo example.com", false},
      {"bo@examplecom", false},
      {"bo@ex.co", true},      // two letters
      {"bo@ex.12", true},      // digits count
      {"bo@ex.info", true},    // four
      {"bo@ex.museum", true},  // longer runs still hold two
      {"bo@ex.c@y.uk", true},  // a later address
      {"bo@@ex.com", false},
      {"b\xC3\xA9@ex.com", false},  // a non-ASCII byte before "@"
      {"", false},
      {"@.@.@.", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(screens::containsEmailAddress(row.text), row.passes) << '"' << row.text << '"';
  }
}

}  // namespace

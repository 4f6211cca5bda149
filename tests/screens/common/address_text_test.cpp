// An address record as one line: under the address search's map, and in the
// booking form's address box, which leaves out the blank of a missing house
// number.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "screens/common/postal_address.hpp"

namespace {

using nlohmann::json;

struct AddressTextRow {
  json address;
  const char* search;
  const char* box;
};

TEST(AddressText, JoinsThePartsAMissingOneAsEmptyText) {
  const json full = {{"streetDetail", "200"}, {"street", "N Spring St"}, {"city", "Los Angeles"},
                     {"region", "CA"},        {"postalCode", "90012"},   {"name", "City Hall"}};
  json noNumber = full;
  noNumber.erase("streetDetail");
  json emptyNumber = full;
  emptyNumber["streetDetail"] = "";
  json numberNotText = full;
  numberNotText["streetDetail"] = 200;
  const AddressTextRow rows[] = {
      {full, "200 N Spring St, Los Angeles, CA 90012", "200 N Spring St, Los Angeles, CA 90012"},
      {noNumber, " N Spring St, Los Angeles, CA 90012", "N Spring St, Los Angeles, CA 90012"},
      {emptyNumber, " N Spring St, Los Angeles, CA 90012", "N Spring St, Los Angeles, CA 90012"},
      {numberNotText, " N Spring St, Los Angeles, CA 90012", "N Spring St, Los Angeles, CA 90012"},
      {{{"city", "Los Angeles"}}, " , Los Angeles,  ", ", Los Angeles,  "},
      {json::object(), " , ,  ", ", ,  "},
  };
  for (const AddressTextRow& row : rows) {
    EXPECT_EQ(screens::searchAddressText(row.address), row.search) << row.address.dump();
    EXPECT_EQ(screens::addressBoxText(row.address), row.box) << row.address.dump();
  }
}

}  // namespace

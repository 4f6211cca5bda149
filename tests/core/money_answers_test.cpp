// The money answers as the screens take them: a row of another shape spoils
// the whole answer (the screen asks again rather than drawing half of it),
// and only an http(s) address is opened for the payout set-up.

#include <gtest/gtest.h>

#include "core/money_answers.hpp"

namespace {

using nlohmann::json;

// One whole row, built afresh for each caller, so a test can spoil a field without touching the
// others.
json goodReceipt() {
  return {{"kind", "refund"}, {"state", "Refunded"}, {"amountText", "$20.00"}, {"dateText", "Jan 12, 2027"},
          {"event", "Event of Jan 9"}, {"last4", "4242"}};
}

TEST(MoneyAnswers, ReceiptsAreKeptOnlyWhenEveryRowIsWhole) {
  const auto kept = core::receiptsOf(json::array({goodReceipt()}));
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->size(), 1u);
  EXPECT_TRUE((*kept)[0].refund);
  EXPECT_EQ((*kept)[0].last4, "4242");
  // An empty list is a valid answer with no rows, unlike the object further down, which gives no
  // result at all.
  EXPECT_TRUE(core::receiptsOf(json::array()));

  // One fault for each field: an unknown kind, an empty text, a number in place of text, a text of
  // 201 characters and a null.
  const std::vector<std::pair<const char*, json>> spoiled = {
      {"kind", "fee"}, {"state", ""}, {"amountText", 220}, {"dateText", std::string(201, 'x')}, {"event", nullptr}};
  for (const auto& [field, value] : spoiled) {
    json row = goodReceipt();
    row[field] = value;
    // The spoiled row follows a good one, so this shows that the good row is not kept on its own.
    EXPECT_FALSE(core::receiptsOf(json::array({goodReceipt(), row}))) << field;
  }
  EXPECT_FALSE(core::receiptsOf(json::object()));
  // A card's digits that are not four digits are left out, not drawn.
  json odd = goodReceipt();
  odd["last4"] = "42<b>";
  EXPECT_EQ(core::receiptsOf(json::array({odd}))->at(0).last4, "");
}

// The paths are JSON pointers, so "/jobs/0/hours" reaches into the first job. Each case spoils a
// fresh copy in one place, and a fault in a job refuses the answer just as one at the top level
// does; zero hours count as a fault.
TEST(MoneyAnswers, EarningsNeedTheirWeekAndAKnownAccountState) {
  json answer = {{"jobs", json::array({{{"dateText", "Jan 5, 2027"}, {"hours", 4}, {"payText", "$165"}, {"state", "paid"}}})},
                 {"weekTotalText", "$165"},
                 {"weekStartText", "Jan 4, 2027"},
                 {"account", "unfinished"}};
  const auto kept = core::earningsOf(answer);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->account, core::PayoutAccount::Unfinished);
  EXPECT_TRUE(kept->jobs.at(0).paid);

  for (const auto& [path, value] : std::vector<std::pair<std::string, json>>{{"/account", "open"},
                                                                           {"/weekTotalText", nullptr},
                                                                           {"/jobs/0/hours", 0},
                                                                           {"/jobs/0/state", "late"},
                                                                           {"/jobs", json::object()}}) {
    json spoiled = answer;
    spoiled[json::json_pointer(path)] = value;
    EXPECT_FALSE(core::earningsOf(spoiled)) << path;
  }
}

// Empty text means there is nothing to open. It is returned for another scheme, for a url that is
// not text and for an answer that is no object, so the caller has a single case to check.
TEST(MoneyAnswers, OnlyAWebAddressOpensThePayoutSetUp) {
  EXPECT_EQ(core::payoutSetupUrl({{"url", "https://cards.example/v1/connect/onboarding/link_1"}}),
            "https://cards.example/v1/connect/onboarding/link_1");
  for (const json& answer : {json{{"url", "javascript:alert(1)"}}, json{{"url", "file:///etc/passwd"}}, json{{"url", 3}},
                             json::array()}) {
    EXPECT_EQ(core::payoutSetupUrl(answer), "") << answer.dump();
  }
}

}  // namespace

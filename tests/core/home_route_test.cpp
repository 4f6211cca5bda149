/*
 * Checks two decisions taken on JSON records: which screen a user's record leads to, and whether
 * the version gate holds for a configuration. Routing is a chain of rules where the first match
 * wins: a client, then an approved guard, then a guard with questions or pictures outstanding, and
 * approval for the rest. In both decisions only a real boolean counts as a flag, so a missing flag
 * or a text such as "true" sets nothing off. The tables feed their rows straight to the two
 * functions, with no app or session behind them.
 */
#include "core/home_route.hpp"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

struct RouteRow {
  const char* what;
  // An empty record is written json::object(), because empty braces would make a JSON null.
  json user;
  const char* home;
};

TEST(HomeRoute, FirstRowThatHoldsGivesTheScreen) {
  const RouteRow rows[] = {
      {"a client", {{"UserType", "Client"}}, "showevents"},
      {"a client whatever its guard fields", {{"UserType", "Client"}, {"Approved", false}, {"uploadedPics", false}},
       "showevents"},
      {"approved guard", {{"UserType", "Guard"}, {"Approved", true}}, "showjobs"},
      {"approved beats unanswered", {{"UserType", "Guard"}, {"Approved", true}, {"answeredQuestions", false}},
       "showjobs"},
      {"questions unanswered", {{"UserType", "Guard"}, {"Approved", false}, {"answeredQuestions", false},
                                {"uploadedPics", true}}, "thankyou"},
      {"pictures missing", {{"UserType", "Guard"}, {"Approved", false}, {"answeredQuestions", true},
                            {"uploadedPics", false}}, "thankyou"},
      {"both done, not approved", {{"UserType", "Guard"}, {"Approved", false}, {"answeredQuestions", true},
                                   {"uploadedPics", true}}, "approval"},
      {"missing fields are not false", {{"UserType", "Guard"}}, "approval"},
      {"no UserType counts as guard", {{"Approved", true}}, "showjobs"},
      {"other UserType counts as guard", {{"UserType", "client"}, {"uploadedPics", false}}, "thankyou"},
      {"truthy texts are not booleans", {{"UserType", "Guard"}, {"Approved", "true"}, {"uploadedPics", 0}},
       "approval"},
      {"empty record", json::object(), "approval"},
  };
  for (const RouteRow& row : rows) EXPECT_EQ(core::routeHome(row.user), row.home) << row.what;
}

struct GateRow {
  const char* what;
  json config;
  bool holds;
};

TEST(VersionGate, HoldsOnlyForANewerVersionThatIsForced) {
  const GateRow rows[] = {
      {"newer and forced", {{"iosversion", 1.6}, {"forceupdate", true}}, true},
      {"newer, not forced", {{"iosversion", 1.6}, {"forceupdate", false}}, false},
      {"newer, force missing", {{"iosversion", 2}}, false},
      {"force as text", {{"iosversion", 1.6}, {"forceupdate", "true"}}, false},
      {"same version", {{"iosversion", 1.52}, {"forceupdate", true}}, false},
      {"older", {{"iosversion", 1.5}, {"forceupdate", true}}, false},
      {"whole number above", {{"iosversion", 2}, {"forceupdate", true}}, true},
      {"version as text", {{"iosversion", "1.60"}, {"forceupdate", true}}, false},
      {"version missing", {{"forceupdate", true}}, false},
      {"empty configuration", json::object(), false},
  };
  // Versions are compared as numbers, and only a strictly greater one counts: 1.6 is above 1.52,
  // though comparing the parts after the dot, 6 against 52, would say otherwise.
  for (const GateRow& row : rows) EXPECT_EQ(core::versionGateHolds(row.config, 1.52), row.holds) << row.what;
}

}  // namespace

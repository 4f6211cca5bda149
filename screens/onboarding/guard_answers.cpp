/*
 * Turns what the questionnaire and the address lookup left behind into fields for the guard's
 * record, and judges from the answers whether the guard is ineligible. The functions share no
 * state and change none of their arguments: missing or malformed input leaves fields out instead
 * of failing. answerFields still returns the job type and the two status flags when there are no
 * questions at all.
 */
#include "screens/onboarding/guard_answers.hpp"

#include <string>

#include "backend/encoding.hpp"
#include "core/record_fields.hpp"

namespace screens {
namespace {

constexpr const char* kAddressParts[] = {"streetDetail", "street", "city", "cityDetail", "region",
                                         "regionDetail", "country", "postalCode"};

}  // namespace

nlohmann::json answerFields(const nlohmann::json& questions, const nlohmann::json& user) {
  nlohmann::json fields = nlohmann::json::object();
  int jobType = kGuardJob;
  if (questions.is_array() && user.is_object()) {
    for (const nlohmann::json& question : questions) {
      const std::string store = core::textOf(question, "store");
      if (store.empty()) continue;
      const auto answer = user.find(store);
      // An unanswered question is left out rather than sent as null.
      if (answer == user.end() || answer->is_null()) continue;
      if (answer->is_string() || answer->is_array()) {
        fields[store] = *answer;
      } else {
        // Other types are sent as their JSON text: the number 5 becomes "5" and true becomes
        // "true".
        fields[store] = answer->dump();
      }
      if (store == "Suit" && answer->is_string() && *answer == "Yes" && jobType < kExecutiveJob) {
        jobType = kExecutiveJob;
      }
      // A "Yes" here sets the job type whatever it was, so it replaces the one a "Suit" answer
      // earlier in the list chose.
      if (store == "FireArm" && answer->is_string() && *answer == "Yes") jobType = kArmedJob;
    }
  }
  fields["jobType"] = jobType;
  if (user.is_object() && user.contains("medstext") && user["medstext"].is_string()) {
    fields["medstext"] = user["medstext"];
  }
  // Set after the loop, so that a question whose store has one of these names can't override them.
  fields["Approved"] = false;
  fields["answeredQuestions"] = true;
  return fields;
}

nlohmann::json addressFields(const nlohmann::json& address) {
  nlohmann::json fields = nlohmann::json::object();
  if (!address.is_object()) return fields;
  const auto latitude = address.find("latitude");
  const auto longitude = address.find("longitude");
  // The point needs both numbers; with only one of them the location is left out and the text
  // parts are still copied.
  if (latitude != address.end() && longitude != address.end() && latitude->is_number() && longitude->is_number()) {
    fields["location"] = backend::geoPoint(latitude->get<double>(), longitude->get<double>());
  }
  for (const char* part : kAddressParts) {
    const auto value = address.find(part);
    if (value != address.end() && value->is_string()) fields[part] = *value;
  }
  return fields;
}

bool ineligible(const nlohmann::json& user) {
  // Both answers must be exactly "No": a "Yes" to either, or a question not yet answered, doesn't
  // make the guard ineligible.
  return core::textOf(user, "haveGuardCard") == "No" && core::textOf(user, "LawEnforcement") == "No";
}

}  // namespace screens

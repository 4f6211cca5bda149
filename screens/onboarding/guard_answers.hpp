#pragma once

#include <nlohmann/json.hpp>

namespace screens {

// The kinds of agent a guard can serve as: GUARD, EXECUTIVE, ARMED.
inline constexpr int kGuardJob = 1;
inline constexpr int kExecutiveJob = 2;
inline constexpr int kArmedJob = 3;

// The fields the questionnaire's submission writes to the guard's record,
// from the answers held in `user` under each question's `store`, questions
// in list order:
// - each answer as held: the choice's text, or for a checkbox question the
//   list of ticked choices; a question without an answer sends nothing;
// - `jobType`: 1, raised to 2 by a `Suit` answer "Yes", set to 3 by a
//   `FireArm` answer "Yes" (so FireArm wins over Suit);
// - `medstext` when the record holds a text there;
// - `Approved` false and `answeredQuestions` true.
nlohmann::json answerFields(const nlohmann::json& questions, const nlohmann::json& user);

// The home address fields of the second save: `location` as a GeoPoint
// when the address has a position, and every address part it holds.
nlohmann::json addressFields(const nlohmann::json& address);

// The eligibility rule: a guard that has neither a guard card nor a past in
// law enforcement cannot sign up. Only the answers "No" count; an unanswered
// question never does.
bool ineligible(const nlohmann::json& user);

}  // namespace screens

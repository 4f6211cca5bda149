/*
 * Works out from a guard's record which documents are asked for and whether they are there. A file
 * whose question isn't answered "Yes" is neither required nor looked at.
 */
#include "screens/onboarding/document_kinds.hpp"

#include "backend/encoding.hpp"
#include "core/record_fields.hpp"

namespace screens {

// The pointers lead into the constant table kDocumentKinds, so they stay valid after the returned
// vector is gone.
std::vector<const DocumentKind*> requiredDocuments(const nlohmann::json& user) {
  std::vector<const DocumentKind*> kinds;
  for (const DocumentKind& kind : kDocumentKinds) {
    if (!isCredential(kind) || core::textOf(user, kind.answer) == "Yes") kinds.push_back(&kind);
  }
  return kinds;
}

bool onFile(const nlohmann::json& user, const DocumentKind& kind) {
  const auto value = user.is_object() ? user.find(kind.field) : user.end();
  return value != user.end() && backend::isFile(*value);
}

bool documentsComplete(const nlohmann::json& user) {
  for (const DocumentKind* kind : requiredDocuments(user)) {
    if (!onFile(user, *kind)) return false;
  }
  return true;
}

}  // namespace screens

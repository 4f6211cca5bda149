#pragma once

#include <array>
#include <vector>

#include <nlohmann/json.hpp>

namespace screens {

// One kind of document a guard photographs, in the order of the rows.
struct DocumentKind {
  const char* id;           // the row's id
  const char* answer;       // the question store whose "Yes" asks for it; null: always asked for
  const char* caption;
  const char* placeholder;  // shown until the photo is there
  const char* localFile;    // in the documents directory
  const char* field;        // of the guard's _User record
};

inline constexpr std::array<DocumentKind, 6> kDocumentKinds{{
    {"profile", nullptr, "Profile Picture", "gfx/placeholder_pic@2x.png", "profilepic.jpg", "userPhoto"},
    {"guardcard", "haveGuardCard", "Guard Card", "gfx/placeholder_doc@2x.png", "guardcardimg.jpg", "GuardCard"},
    {"driver", "haveDL", "Driver's License / ID", "gfx/placeholder_doc@2x.png", "driverimg.jpg", "Driver"},
    {"cpr", "CPR", "CPR Certification", "gfx/placeholder_doc@2x.png", "cprimg.jpg", "CPRCard"},
    {"law", "LawEnforcement", "Law Enforcement Shield", "gfx/placeholder_badge@2x.png", "lawimg.jpg", "Shield"},
    {"firearm", "FireArm", "Firearm License", "gfx/placeholder_doc@2x.png", "firearmimg.jpg", "GunLicense"},
}};

// The profile picture is the one document that is not a credential.
inline bool isCredential(const DocumentKind& kind) { return kind.answer != nullptr; }

// The kinds the guard's answers ask for, in row order.
std::vector<const DocumentKind*> requiredDocuments(const nlohmann::json& user);

// The record holds a file reference for the kind.
bool onFile(const nlohmann::json& user, const DocumentKind& kind);

// Every document the answers ask for is on file.
bool documentsComplete(const nlohmann::json& user);

}  // namespace screens

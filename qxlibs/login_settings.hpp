#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/port/credential_store.hpp"
#include "platform/port/directories.hpp"

namespace qx {

class QX;

// The saved login settings: a JSON object in the documents directory with
// `username` and `autologin`. The password belongs with them in memory but
// is kept in the device's credential store under the user name, never in the
// file.

// The settings with the stored password merged back in as `password`; null
// when there is no file or it does not hold an object. A file written by an
// earlier version that still carries `password` is migrated: the password
// goes to the credential store and the file is written again without it
// (kept as it is while the store refuses, so the password is not lost); a
// password in a file without a user name is dropped from it.
nlohmann::json readLoginSettings(const port::Directories& dirs, port::CredentialStore& store,
                                 const std::string& loginfile);
nlohmann::json readLoginSettings(const QX& kit, port::CredentialStore& store,
                                 const std::string& loginfile);

// Writes the settings without their password, which goes to the credential
// store under the user name. False when `info` is no object, the file cannot
// be written or the store refuses the password.
bool saveLoginSettings(const port::Directories& dirs, port::CredentialStore& store,
                       const std::string& loginfile, const nlohmann::json& info);
bool saveLoginSettings(const QX& kit, port::CredentialStore& store, const std::string& loginfile,
                       const nlohmann::json& info);

}  // namespace qx

#include "qxlibs/login_settings.hpp"

#include "qxlibs/qx.hpp"
#include "qxlibs/storage.hpp"

namespace qx {
namespace {

constexpr const char* kUser = "username";
constexpr const char* kPassword = "password";

// The user name the password is stored under; empty when there is none.
std::string accountOf(const nlohmann::json& info) {
  const auto it = info.find(kUser);
  return it != info.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// The record as the file holds it: everything but the password.
nlohmann::json withoutPassword(nlohmann::json info) {
  info.erase(kPassword);
  return info;
}

}  // namespace

nlohmann::json readLoginSettings(const port::Directories& dirs, port::CredentialStore& store,
                                 const std::string& loginfile) {
  nlohmann::json info = loadTable(dirs, loginfile);
  if (!info.is_object()) return nullptr;
  const std::string account = accountOf(info);
  if (account.empty()) {
    // A password with no user name to keep it under signs nobody in: it
    // leaves the file rather than stay there in the clear.
    if (info.erase(kPassword) > 0) saveTable(dirs, info, loginfile);
    return info;
  }

  if (const auto it = info.find(kPassword); it != info.end()) {
    // Written by an earlier version: move the password out of the file.
    if (it->is_string() && store.store(account, it->get<std::string>())) {
      saveTable(dirs, withoutPassword(info), loginfile);
    }
    return info;
  }
  if (const std::optional<std::string> password = store.load(account)) info[kPassword] = *password;
  return info;
}

nlohmann::json readLoginSettings(const QX& kit, port::CredentialStore& store,
                                 const std::string& loginfile) {
  return readLoginSettings(kit.directories(), store, loginfile);
}

bool saveLoginSettings(const port::Directories& dirs, port::CredentialStore& store,
                       const std::string& loginfile, const nlohmann::json& info) {
  if (!info.is_object()) return false;
  bool stored = true;
  const std::string account = accountOf(info);
  if (const auto it = info.find(kPassword); it != info.end() && it->is_string() && !account.empty()) {
    stored = store.store(account, it->get<std::string>());
  }
  const bool written = saveTable(dirs, withoutPassword(info), loginfile);
  return written && stored;
}

bool saveLoginSettings(const QX& kit, port::CredentialStore& store, const std::string& loginfile,
                       const nlohmann::json& info) {
  return saveLoginSettings(kit.directories(), store, loginfile, info);
}

}  // namespace qx

// The saved login settings as the app reads them at start, at sign-in and in
// the password reset: any bytes in settings.dat. Checks that reading never
// fails hard, that a password never stays in the file once the credential
// store has taken it, and that what is read survives being saved again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "core/record_fields.hpp"
#include "platform/sim/memory_credentials.hpp"
#include "qxlibs/login_settings.hpp"
#include "qxlibs/storage.hpp"

namespace {

constexpr const char* kFile = "settings.dat";

// One folder for the whole run, made at the first input.
const port::Directories& folder() {
  static const port::Directories dirs = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "settings-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::filesystem::path root = pattern;
    std::atexit([] { std::filesystem::remove_all(folder().documents); });
    return port::Directories{root, root, root};
  }();
  return dirs;
}

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The file as saved now, decoded; null when it does not decode.
nlohmann::json fileNow(const port::Directories& dirs) { return qx::loadTable(dirs, kFile); }

bool holdsPassword(const nlohmann::json& file) { return file.is_object() && file.contains("password"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const port::Directories& dirs = folder();
  writeFile(dirs.documents / kFile, data, size);
  sim::MemoryCredentials store;

  const nlohmann::json info = qx::readLoginSettings(dirs, store, kFile);
  if (info.is_null()) return 0;
  if (!info.is_object()) std::abort();  // readers rely on a record or nothing
  // What the splash and the sign-in screens take from it.
  const std::string username = core::textOf(info, "username");
  const std::string password = core::textOf(info, "password");
  (void)core::isBool(info, "autologin", false);

  // The store took every password there was to take: none stays in the file.
  const auto legacy = info.find("password");
  if (legacy != info.end() && legacy->is_string() && holdsPassword(fileNow(dirs))) std::abort();

  // Saved as the side menu's sign-out does, and read back.
  nlohmann::json signedOut = info;
  signedOut["autologin"] = false;
  if (!qx::saveLoginSettings(dirs, store, kFile, signedOut)) return 0;
  if (holdsPassword(fileNow(dirs))) std::abort();
  const nlohmann::json again = qx::readLoginSettings(dirs, store, kFile);
  if (core::textOf(again, "username") != username) std::abort();
  if (!core::isBool(again, "autologin", false)) std::abort();
  if (!username.empty() && core::textOf(again, "password") != password) std::abort();
  return 0;
}

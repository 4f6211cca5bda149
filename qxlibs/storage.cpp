/*
 * Turns file names into paths and moves JSON tables between memory and disk. Each operation starts
 * at pathOf, and an empty path is the shared signal to give up before touching the disk. Saving,
 * loading and deleting stay in the documents directory, while the existence test can look in the
 * other two as well.
 */
#include "qxlibs/storage.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/port/json_reader.hpp"

namespace qx {

std::filesystem::path pathOf(const port::Directories& dirs, const std::string& file, Dir dir) {
  if (file.empty()) return {};
  const std::filesystem::path* base = &dirs.documents;
  switch (dir) {
    case Dir::Documents: base = &dirs.documents; break;
    case Dir::Temporary: base = &dirs.temporary; break;
    case Dir::Resources: base = &dirs.resources; break;
  }
  // Without this test an absent directory would leave just the relative name, which the system
  // would resolve against the working directory.
  if (base->empty()) return {};
  return *base / file;
}

bool saveTable(const port::Directories& dirs, const nlohmann::json& table, const std::string& file) {
  const std::filesystem::path path = pathOf(dirs, file);
  if (path.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // Bad UTF-8 in a string is replaced rather than thrown on.
  out << table.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Closing flushes the buffer, so a write that fails only at this point still shows in the stream
  // state returned next.
  out.close();
  return static_cast<bool>(out);
}

nlohmann::json loadTable(const port::Directories& dirs, const std::string& file) {
  const std::filesystem::path path = pathOf(dirs, file);
  if (path.empty()) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  nlohmann::json table = port::readJson(text);
  if (table.is_discarded()) return nullptr;
  return table;
}

bool exists(const port::Directories& dirs, const std::string& file, Dir dir) {
  const std::filesystem::path path = pathOf(dirs, file, dir);
  if (path.empty()) return false;
  const std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

std::string deleteFile(const port::Directories& dirs, const std::string& file) {
  const std::filesystem::path path = pathOf(dirs, file);
  if (path.empty()) return "File not removed: " + file + " (no path for it)";
  std::error_code error;
  // remove gives false both for a missing file and for a failure, so the error code has to be
  // tested next to tell them apart.
  if (std::filesystem::remove(path, error)) return "File removed: " + file;
  if (error) return "File not removed: " + file + " (" + error.message() + ")";
  return "File does not exist: " + file + " (no such file)";
}

}  // namespace qx

#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/port/directories.hpp"

// The app's local files: JSON tables kept in the app's directories. Names
// are relative to the directory given (documents unless said otherwise).
// Nothing here throws; failures come back as results.

namespace qx {

enum class Dir { Documents, Temporary, Resources };

// The file's path in that directory; empty when no path can be formed (no
// name, or the device has no such directory).
std::filesystem::path pathOf(const port::Directories& dirs, const std::string& file,
                             Dir dir = Dir::Documents);

// Writes the table as JSON text, replacing the file; false when the file
// cannot be written.
bool saveTable(const port::Directories& dirs, const nlohmann::json& table, const std::string& file);

// The decoded file; null when it is missing or does not decode.
nlohmann::json loadTable(const port::Directories& dirs, const std::string& file);

// True when the file can be opened for reading.
bool exists(const port::Directories& dirs, const std::string& file, Dir dir = Dir::Documents);

// Removes the file and says what happened, for the diagnostic output:
// removed, not there, or why it could not be removed.
std::string deleteFile(const port::Directories& dirs, const std::string& file);

}  // namespace qx

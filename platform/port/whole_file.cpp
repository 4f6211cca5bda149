/*
 * Puts a file's content in place in two steps, a full write under a neighbouring name and then a
 * rename onto the target.
 */
#include "platform/port/whole_file.hpp"

#include <fstream>
#include <system_error>

namespace port {

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path partial = file;
  // Added to the whole name: a.jpg gives a.jpg.partial, in the same directory.
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, file, error);
  if (error) std::filesystem::remove(partial, error);
  return !error;
}

}  // namespace port

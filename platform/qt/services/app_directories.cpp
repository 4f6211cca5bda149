/*
 * Builds the app's folder paths and creates the two writable ones; a documents path in the
 * settings wins over the default, and resources is passed on as given.
 */
#include "platform/qt/services/app_directories.hpp"

#include <system_error>

#include <QStandardPaths>

namespace desktop {

port::Directories appDirectories(const Settings& settings) {
  port::Directories dirs;
  dirs.documents = settings.documents;
  if (dirs.documents.empty()) {
    dirs.documents =
        std::filesystem::path(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()) /
        "guardapp";
  }
  dirs.temporary =
      std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                                .toStdString()) /
      "guardapp";
  dirs.resources = settings.resources;
  // A failed creation lands in ec and throws nothing; the paths are returned either way.
  std::error_code ec;
  std::filesystem::create_directories(dirs.documents, ec);
  std::filesystem::create_directories(dirs.temporary, ec);
  return dirs;
}

}  // namespace desktop

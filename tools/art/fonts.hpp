#pragma once

#include <filesystem>
#include <string>

#include <QString>

namespace art::fonts {

// Registers the system typefaces the art is drawn in (Roboto and URW
// Gothic). False, with a message in error, when a file is missing.
bool registerAll(std::string& error);

// The family names as registered; a generic sans before registerAll.
const QString& gothicFamily();
const QString& robotoFamily();

// Copies the app's fonts into resources/fonts: "Roboto-Thin.ttf" and the
// stand-in for "FuturaLT" under that name.
bool copyAppFonts(const std::filesystem::path& resources, std::string& error);

}  // namespace art::fonts

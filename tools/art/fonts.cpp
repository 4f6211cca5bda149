/*
 * Looks for the Roboto and URW Gothic files in fixed system directories, registers them with Qt
 * and remembers the family name Qt reports for each typeface. The two names are function-local
 * statics that start as "sans-serif", so text meant to use the real faces has to be laid out after
 * registerAll. Copying the fonts for the app shares the file lookup but does not touch the
 * registered names.
 */
#include "tools/art/fonts.hpp"

#include <array>
#include <system_error>
#include <vector>

#include <QFontDatabase>
#include <QStringList>

namespace art::fonts {
namespace {

QString& gothic() {
  static QString family = QStringLiteral("sans-serif");
  return family;
}
QString& roboto() {
  static QString family = QStringLiteral("sans-serif");
  return family;
}

// The first of the candidate files that exists.
std::filesystem::path firstExisting(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& file : candidates) {
    std::error_code ec;
    // With the error_code overload an unreadable path counts as absent instead of throwing, and
    // the search moves on.
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return {};
}

const std::filesystem::path kRobotoDirs[] = {
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF",
    "/usr/share/fonts/truetype/roboto/hinted",
};
const std::filesystem::path kGothicDir = "/usr/share/fonts/opentype/urw-base35";

std::filesystem::path robotoFile(const std::string& name) {
  std::vector<std::filesystem::path> candidates;
  // The order of kRobotoDirs is the order of preference: the unhinted file wins when both are
  // installed.
  for (const auto& dir : kRobotoDirs) candidates.push_back(dir / (name + ".ttf"));
  return firstExisting(candidates);
}

std::filesystem::path gothicFile(const std::string& name) {
  return firstExisting({kGothicDir / (name + ".otf"), kGothicDir / (name + ".ttf"),
                        "/usr/share/fonts/truetype/urw-base35/" + name + ".ttf"});
}

// Registers the file; its family name, or empty.
QString add(const std::filesystem::path& file) {
  if (file.empty()) return {};
  const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
  if (id < 0) return {};
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? QString() : families.first();
}

}  // namespace

bool registerAll(std::string& error) {
  for (const char* name : {"Roboto-Regular", "Roboto-Light", "Roboto-Medium", "Roboto-Thin"}) {
    const QString family = add(robotoFile(name));
    if (family.isEmpty()) {
      error = std::string("font ") + name + " not found (install fonts-roboto)";
      return false;
    }
    // The name is overwritten on each pass, so the one kept comes from the last file in the list.
    roboto() = family;
  }
  for (const char* name : {"URWGothic-Book", "URWGothic-Demi"}) {
    const QString family = add(gothicFile(name));
    if (family.isEmpty()) {
      error = std::string("font ") + name + " not found (install fonts-urw-base35)";
      return false;
    }
    gothic() = family;
  }
  return true;
}

const QString& gothicFamily() { return gothic(); }
const QString& robotoFamily() { return roboto(); }

bool copyAppFonts(const std::filesystem::path& resources, std::string& error) {
  const std::filesystem::path dir = resources / "fonts";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path thin = robotoFile("Roboto-Thin");
  const std::filesystem::path futura = gothicFile("URWGothic-Book");
  if (thin.empty() || futura.empty()) {
    error = "the app's font files are missing (install fonts-roboto and fonts-urw-base35)";
    return false;
  }
  const std::array<std::pair<std::filesystem::path, std::filesystem::path>, 2> copies{{
      {thin, dir / "Roboto-Thin.ttf"},
      {futura, dir / ("FuturaLT" + futura.extension().string())},
  }};
  for (const auto& [from, to] : copies) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    // A target directory that could not be created surfaces here, as a failed copy.
    if (ec) {
      error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace art::fonts

#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <QFont>

namespace desktop {

// The app's fonts by the names the app uses ("Roboto-Thin", "FuturaLT").
// A name is looked up once: first as a font file in the resource folder
// (<name>.ttf or .otf, also under fonts/), then as one of the system files
// standing in for it, and registered with Qt; a name no file provides is
// taken as a family name for the system to match.
//
// Fonts come at a fixed reference size, unhinted, so that sizes scale
// linearly: text is measured and drawn at that size and scaled.
class FontBook {
 public:
  static constexpr int kReferencePixels = 64;

  explicit FontBook(std::filesystem::path resources);

  const QFont& font(const std::string& name) const;

 private:
  QFont load(const std::string& name) const;

  std::filesystem::path resources_;
  mutable std::map<std::string, QFont> fonts_;
};

}  // namespace desktop

/*
 * Turns a font name into a QFont, loading it on first use and keeping the result. The loader tries
 * a list of candidate files in order, registers the first usable one with Qt and narrows the
 * family to that file's own face. Whatever the source, the font leaves with the same reference
 * size, hinting and kerning.
 */
#include "platform/qt/window/font_book.hpp"

#include <system_error>
#include <vector>

#include <QFontDatabase>
#include <QRawFont>
#include <QString>
#include <QStringList>

namespace desktop {
namespace {

// System files that stand in for the app's fonts where the app ships none
// (tools/install-qt-deps.sh installs them).
std::vector<std::filesystem::path> standIns(const std::string& name) {
  if (name == "Roboto-Thin") {
    return {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Thin.ttf",
            "/usr/share/fonts/truetype/roboto/hinted/Roboto-Thin.ttf"};
  }
  if (name == "FuturaLT") {
    return {"/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf",
            "/usr/share/fonts/truetype/league-spartan/LeagueSpartan-Regular.ttf"};
  }
  return {};
}

QFont referenceFont(QFont font) {
  font.setPixelSize(FontBook::kReferencePixels);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  return font;
}

}  // namespace

FontBook::FontBook(std::filesystem::path resources) : resources_(std::move(resources)) {}

const QFont& FontBook::font(const std::string& name) const {
  auto found = fonts_.find(name);
  // The fallback for a missing file is kept as well, so a file added later is not noticed.
  // References handed out stay valid, as a std::map does not move its entries when others are
  // added.
  if (found == fonts_.end()) found = fonts_.emplace(name, load(name)).first;
  return found->second;
}

QFont FontBook::load(const std::string& name) const {
  std::vector<std::filesystem::path> candidates;
  for (const char* ext : {".ttf", ".otf"}) {
    candidates.push_back(resources_ / (name + ext));
    candidates.push_back(resources_ / "fonts" / (name + ext));
  }
  for (auto& file : standIns(name)) candidates.push_back(std::move(file));

  for (const auto& file : candidates) {
    std::error_code ec;
    // With the error code a missing or unreachable path does not throw; the next candidate is
    // tried.
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    const QString path = QString::fromStdString(file.string());
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) continue;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) continue;
    // The family may hold other faces too (Roboto's weights): ask for this
    // file's own weight and style.
    QFont font(families.first());
    const QRawFont raw(path, kReferencePixels, QFont::PreferNoHinting);
    if (raw.isValid() && !raw.styleName().isEmpty()) {
      const int weight = QFontDatabase::weight(families.first(), raw.styleName());
      // The database gives a negative weight for a style it does not know; the font then keeps its
      // default.
      if (weight > 0) font.setWeight(static_cast<QFont::Weight>(weight));
      font.setItalic(QFontDatabase::italic(families.first(), raw.styleName()));
      font.setStyleName(raw.styleName());
    }
    return referenceFont(font);
  }
  return referenceFont(QFont(QString::fromStdString(name)));
}

}  // namespace desktop

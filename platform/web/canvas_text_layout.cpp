/*
 * Measures text on the page's canvas and remembers the answers, so that repeated layouts need not
 * ask JavaScript again. The engine's line rule calls back through widthOf into width, which looks
 * in its table first.
 */
#include "platform/web/canvas_text_layout.hpp"

#include <array>

#include "platform/web/browser_calls.hpp"

namespace web {
namespace {

// Widths kept before the table starts again (a long list of names).
constexpr std::size_t kKeptWidths = 20000;

}  // namespace

double CanvasFonts::width(const std::string& font, const std::string& text) const {
  const std::string key = font + '\n' + text;
  if (const auto found = widths_.find(key); found != widths_.end()) return found->second;
  // The whole table goes at once; widths are handed out by value, so no caller is left with a
  // dangling one.
  if (widths_.size() > kKeptWidths) widths_.clear();
  const double measured = web_text_width(font.c_str(), text.c_str());
  widths_.emplace(key, measured);
  return measured;
}

const engine::FontMeasures& CanvasFonts::measures(const std::string& font) const {
  auto found = fonts_.find(font);
  if (found == fonts_.end()) {
    std::array<double, 2> ascentDescent{};
    web_font_metrics(font.c_str(), ascentDescent.data());
    // The font name is copied into the function, which lives on in the map after the caller's
    // string is gone.
    engine::FontMeasures m{.widthOf = [this, font](const std::string& text) { return width(font, text); },
                           .ascent = ascentDescent[0],
                           .descent = ascentDescent[1],
                           .referenceSize = kReferencePixels};
    found = fonts_.emplace(font, std::move(m)).first;
  }
  // The reference stays good while other fonts are added, since a std::map does not move its
  // entries.
  return found->second;
}

engine::TextLines CanvasFonts::layout(const std::string& font, double fontSize, const std::string& text,
                                      double wrapWidth) const {
  return engine::layOutLines(measures(font), fontSize, text, wrapWidth);
}

}  // namespace web

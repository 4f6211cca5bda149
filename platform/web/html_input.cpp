/*
 * Keeps one text element of the page in step with what the app sets. The look is stored here and
 * sent whole on each change, the placement is stored so that it can be mapped to the page again,
 * and the text itself lives in the element.
 */
#include "platform/web/html_input.hpp"

#include <cstdlib>

#include "platform/web/browser_input_calls.hpp"

namespace web {

HtmlInput::HtmlInput(PageInputs& page, bool multiline) : page_(page), id_(page.add(*this)) {
  web_input_create(id_, multiline ? 1 : 0);
  restyle();
}

HtmlInput::~HtmlInput() {
  page_.remove(id_);
  web_input_destroy(id_);
}

void HtmlInput::placeAt(const port::NativePlacement& placement) {
  placement_ = placement;
  placed_ = true;
  replace();
}

void HtmlInput::replace() {
  // Before the first placeAt there is no frame to map, only the default one.
  if (!placed_) return;
  const port::Rect at = page_.toPage(placement_.frame);
  web_input_place(id_, at.xMin, at.yMin, at.width(), at.height(), placement_.alpha, placement_.visible ? 1 : 0);
  // The font size depends on the page's scale, which may have changed with the mapping: 14 units
  // at 2 pixels each make 28.
  restyle();
}

void HtmlInput::tell(const port::TextEditEvent& event) const {
  if (listener_) listener_(event);
}

void HtmlInput::setElementText(const std::string& text) { web_input_set_text(id_, text.c_str()); }

std::string HtmlInput::elementText() const {
  char* text = web_input_text(id_);
  // No string from the library reads as empty text.
  if (text == nullptr) return {};
  std::string copy(text);
  std::free(text);
  return copy;
}

void HtmlInput::setLookFontSize(double contentUnits) {
  fontSize_ = contentUnits;
  restyle();
}

void HtmlInput::setLookColor(port::Color color) {
  color_ = color;
  restyle();
}

void HtmlInput::setLookAlign(port::TextAlign align) {
  align_ = align;
  restyle();
}

void HtmlInput::setLookBackground(bool hasBackground) {
  hasBackground_ = hasBackground;
  restyle();
}

void HtmlInput::focusElement(bool focused) { web_input_focus(id_, focused ? 1 : 0); }

void HtmlInput::restyle() {
  const int align = align_ == port::TextAlign::Center ? 1 : align_ == port::TextAlign::Right ? 2 : 0;
  web_input_style(id_, fontSize_ * page_.pagePixelsPerUnit(), color_.r, color_.g, color_.b, color_.a, align,
                  hasBackground_ ? 1 : 0);
}

}  // namespace web

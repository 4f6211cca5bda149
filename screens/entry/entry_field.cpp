/*
 * Creates the native text fields of the entry screens with one common look, and offers a ready
 * listener for those that need nothing more than to put the keyboard away.
 */
#include "screens/entry/entry_field.hpp"

namespace screens {
namespace {

constexpr double kWidth = 220;
constexpr double kHeight = 27;
// The font size whose line fills the field's height.
constexpr double kFittedFontSize = kHeight * 0.75;

}  // namespace

FieldPtr newEntryField(core::App& app, engine::Group& group, double x, double y, const FieldSpec& spec) {
  FieldPtr field = app.display().newTextField(x, y, kWidth, kHeight, &group);
  port::TextField& control = field->control();
  control.setPlaceholder(spec.placeholder);
  control.setKeyboard(spec.keyboard);
  control.setSecure(spec.secure);
  control.setTextColor(qx::kAccent);
  control.setHasBackground(false);
  // 27 * 0.75 = 20.25, so a change of kHeight carries the text size with it.
  control.setFontSize(kFittedFontSize);
  return field;
}

void dropKeyboardOnEnd(core::App& app, engine::TextFieldNode& field) {
  // The listener keeps a reference to app, so app must outlive the field.
  field.control().setListener([&app](const port::TextEditEvent& event) {
    using Phase = port::TextEditEvent::Phase;
    if (event.phase == Phase::Ended || event.phase == Phase::Submitted) app.device().nativeUi().dropKeyboard();
  });
}

}  // namespace screens

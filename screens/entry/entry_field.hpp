#pragma once

#include <memory>
#include <string>

#include "core/app.hpp"
#include "platform/engine/native_node.hpp"

namespace screens {

using FieldPtr = std::shared_ptr<engine::TextFieldNode>;

struct FieldSpec {
  std::string placeholder;
  port::KeyboardType keyboard = port::KeyboardType::Default;
  bool secure = false;
};

// A single-line field of the entry screens: 220 by 27 units centred on
// (x, y), accent-coloured text sized to the field's height, no background.
// The caller sets its listener.
FieldPtr newEntryField(core::App& app, engine::Group& group, double x, double y, const FieldSpec& spec);

// A listener that drops the keyboard when editing ends or return is pressed.
void dropKeyboardOnEnd(core::App& app, engine::TextFieldNode& field);

}  // namespace screens

/*
 * Builds a simulated device, an engine runtime on it and a driver over both, so tests can act on
 * the interface by shown text, id or placeholder. A failed lookup records a non-fatal gtest
 * failure with a dump, so the test runs on and callers must handle the null or false result.
 */
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace testing_support {

Harness::Harness(sim::SimConfig config, port::Size contentSize)
    : device_(std::make_unique<sim::SimDevice>(std::move(config))) {
  device_->setContentSize(contentSize);
  runtime_ = std::make_unique<engine::Runtime>(*device_, contentSize);
  driver_ = std::make_unique<sim::Driver>(*device_, *runtime_);
}

void Harness::setScreen(port::ScreenPixels screen) {
  device_->setScreen(screen);
  // Only the screen changes; the mapping's other fields are written back as read.
  engine::ContentMapping mapping = runtime_->stage().mapping();
  mapping.screen = screen;
  runtime_->stage().setMapping(mapping);
}

Harness::~Harness() {
  // The engine goes before the device it runs on.
  driver_.reset();
  runtime_.reset();
}

engine::DisplayPtr Harness::find(std::string_view text) {
  engine::DisplayPtr found = driver_->findText(text);
  if (!found) ADD_FAILURE() << "no shown text \"" << text << "\"\n" << dump();
  return found;
}

engine::DisplayPtr Harness::findId(std::string_view id) {
  engine::DisplayPtr found = driver_->findId(id);
  if (!found) ADD_FAILURE() << "no shown object #" << id << "\n" << dump();
  return found;
}

bool Harness::tap(std::string_view text) {
  const engine::DisplayPtr target = find(text);
  // A null target gives false before the dereference. A tap the driver turns down also gives
  // false, but adds no failure here.
  return target && driver_->tap(*target);
}

bool Harness::tapId(std::string_view id) {
  const engine::DisplayPtr target = findId(id);
  return target && driver_->tap(*target);
}

bool Harness::fillIn(const std::string& placeholder, const std::string& text) {
  sim::SimTextField* field = driver_->textField(placeholder);
  if (field == nullptr) {
    ADD_FAILURE() << "no text field with placeholder \"" << placeholder << "\"\n" << dump();
    return false;
  }
  // Taken before the edit, since the pointer may dangle afterwards.
  const int serial = field->serial();
  if (!driver_->replaceText(*field, text)) return false;
  // The listener may have replaced the field; end editing only if it is there.
  auto* still = dynamic_cast<sim::SimTextField*>(ui().control(serial));
  return still != nullptr && driver_->endEditing(*still);
}

void Harness::addScene(const std::string& name, SceneScript script) {
  // The factory holds its own copy of the script, so it can run after this call returns.
  runtime_->scenes().add(name, [script] { return std::make_unique<ScriptedScene>(script); });
}

}  // namespace testing_support

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/debug_console.hpp"
#include "platform/port/device.hpp"

namespace core {

// The app's diagnostic output. Until the gate is set every line goes to the
// device's printer; once set (`setDebugMode`), `print` writes only in debug
// mode. Nothing written here ever shows a password: secret fields and the
// passwords handed to `addSecret` are masked.
class Diagnostics {
 public:
  explicit Diagnostics(port::Printer& printer) : printer_(printer) {}

  // The first line of every run, in both modes: "*** PRODUCTION ***" or
  // "*** DEVELOPMENT ***", straight to the printer.
  void announce(bool productionMode);
  // Puts the gate in front of the printer.
  void setDebugMode(bool debugMode);
  bool debugMode() const { return debugMode_; }

  void print(std::string_view line) const;
  // A line about the device itself that the user's support needs in every
  // mode (such as a credential store that refused the password): masked,
  // never gated. It must name no value the user typed.
  void note(std::string_view line) const;
  // A value as text (texts as they are, anything else as JSON), through the
  // gated print, or into the on-screen console while that is switched on.
  void myprint(const nlohmann::json& value);

  // Texts never to be written, such as the password of a sign-in.
  void addSecret(const std::string& secret);

  // The on-screen console (off by default).
  void setConsole(std::unique_ptr<DebugConsole> console) { console_ = std::move(console); }
  bool mydebug() const { return console_ != nullptr; }
  DebugConsole* console() const { return console_.get(); }

  std::string masked(std::string_view line) const;

 private:
  port::Printer& printer_;
  bool gated_ = false;
  bool debugMode_ = true;
  std::vector<std::string> secrets_;
  std::unique_ptr<DebugConsole> console_;
};

}  // namespace core

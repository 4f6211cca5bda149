#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/app.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/qt/desktop_device.hpp"

namespace desktop::testing {

// The whole app on a desktop device, assembled as guardapp assembles it,
// with documents in a folder of its own and the backend the factory makes.
class AppOnDesktop {
 protected:
  // The device, the engine and the app with every screen (not started);
  // `settings` gets the documents folder, named after `name`.
  void assemble(const std::string& name, Settings settings, core::AppOptions options);
  // guardapp's order at the end: the app, the window's hold on the stage,
  // the engine, the device; then the folder.
  void takeDown();
  // Starts the app in its window and, once on the menu, signs `email` in
  // as the app does; true once on `home`.
  bool startAndSignIn(const std::string& email, const std::string& home);

  std::filesystem::path temp_;
  std::unique_ptr<DesktopDevice> device_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<core::App> app_;
};

}  // namespace desktop::testing

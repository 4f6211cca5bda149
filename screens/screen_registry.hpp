#pragma once

namespace core {
class App;
}  // namespace core

namespace screens {

// Tells the scene manager every screen of the app by name, each made with
// the app it works for.
void registerScreens(core::App& app);

}  // namespace screens

#pragma once

namespace core {

class App;

// Tells the scene manager every screen of the app by name, each made with
// the app it works for.
void registerScreens(App& app);

}  // namespace core

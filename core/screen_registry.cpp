#include "core/screen_registry.hpp"

#include <memory>

#include "core/app.hpp"
#include "screens/entry/splash.hpp"
#include "screens/entry/version.hpp"

namespace core {

namespace {

template <class Screen>
void add(App& app, const char* name) {
  app.scenes().add(name, [&app] { return std::make_unique<Screen>(app); });
}

}  // namespace

void registerScreens(App& app) {
  add<screens::Splash>(app, "splash");
  add<screens::Version>(app, "version");
}

}  // namespace core

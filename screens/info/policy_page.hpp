#pragma once

#include <string>

#include "core/app.hpp"
#include "platform/engine/scene.hpp"
#include "screens/info/page_stack.hpp"

namespace screens {

// One of the policies, as its overlay shows it.
struct Policy {
  const char* title;  // spaced
  PageSet pages;
};

inline constexpr Policy kTermsPolicy{
    "T |2| E |2| R |2| M |2| S |10| & |10| C |2| O |2| N |2| D |2| I |2| T |2| I |2| O |2| N |2| S",
    {"gfx/terms", ".jpg", 25, 289.8, 391.8}};
inline constexpr Policy kPrivacyPolicy{
    "P |2| R |2| I |2| V |2| A |2| C |2| Y |10| P |2| O |2| L |2| I |2| C |2| Y",
    {"gfx/privacy", ".png", 4, 329.5, 450.5}};
inline constexpr Policy kCancelPolicy{
    "C |2| A |2| N |2| C |2| E |2| L |2| L |2| A |2| T |2| I |2| O |2| N |10| P |2| O |2| L |2| I |2| C |2| Y",
    {"gfx/cancel", ".png", 1, 328.5, 268}};

// Opens a policy page ("terms", "privacy", "cancel") over the current
// screen: modal, sliding up from the bottom in 500 ms.
void showPolicyPage(core::App& app, const std::string& name);

// A policy overlay (`terms`, `privacy`, `cancel`): its pages in a scroll
// view under the title, and Done, which slides it down again and leaves the
// screen beneath as it was.
class PolicyPage final : public engine::Scene {
 public:
  PolicyPage(core::App& app, const Policy& policy) : app_(app), policy_(policy) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

 private:
  core::App& app_;
  const Policy& policy_;
  engine::ContainerPtr container_;
};

}  // namespace screens

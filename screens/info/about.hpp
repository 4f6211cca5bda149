/*
 * Declares a screen of fixed text on top of the shared drawer screen, with the wording held in the
 * class and the layout left to create.
 */
#pragma once

#include "screens/common/drawer_screen.hpp"

namespace screens {

// What the service is, reached from the drawer's ABOUT US, with buttons to
// the three policy pages.
class About final : public DrawerScreen {
 public:
  // Neighbouring literals without a comma between them join up, so these seven make four
  // paragraphs; a comma added at a line break would split one in two.
  static constexpr const char* kParagraphs[] = {
      "Orvik Security is a network of licensed security guards in areas across the USA.",
      "Options include either armed or unarmed security professionals in smart (black button down shirt), "
      "casual (Security Polo) or professional attire (A conservative suit & tie).",
      "The members comprise of former military veterans, to current and retired law enforcement agents, as "
      "well as licensed security professionals.",
      "Because of the user friendly Orvik app, clients are able to request security coverage 24/7/365. A "
      "protector within 25 miles of that requested zip code will be ready to provide exceptional service.",
  };

  explicit About(core::App& app) : DrawerScreen(app) {}

  void create(const engine::SceneEvent& event) override;
};

}  // namespace screens

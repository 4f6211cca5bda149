#pragma once

#include <string>

#include "screens/common/drawer_screen.hpp"

namespace screens {

// What the two status screens of a guard that is not yet approved share:
// the chrome with SIGN OUT at the left of the header, the picture under the
// title, and the arrival, which hides the wait overlay that the save leading
// here may have left up before applying the drawer's show rules.
class StatusScreen : public DrawerScreen {
 public:
  void show(const engine::SceneEvent& event) override;

 protected:
  explicit StatusScreen(core::App& app) : DrawerScreen(app) {}

  // The chrome, SIGN OUT and the picture (sheet, frame); returns the
  // picture's bottom edge.
  double buildChrome(const char* title, int pictureSheet, const char* pictureFrame);
  // A header button at the right that fades to `target`.
  engine::ButtonPtr addHeaderMove(const char* up, const char* down, const char* id, const char* target);
  // A centred note of size 12, 300 wide.
  engine::TextPtr addNote(const char* text, double y);
  // Fades through the curtain to the named screen.
  void moveTo(const std::string& target);
  // After the drawer's rules on the "did" phase of show.
  virtual void arrived() {}

  engine::ButtonPtr signOut_;
};

}  // namespace screens

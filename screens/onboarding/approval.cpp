/*
 * Lays out the waiting screen with the helpers of StatusScreen: the chrome, a header button
 * leading to `thankyou`, and the note, centred 100 units above the screen's bottom.
 */
#include "screens/onboarding/approval.hpp"

namespace screens {
namespace {

constexpr double kNoteAboveBottom = 100;  // of the note's centre

}  // namespace

void Approval::create(const engine::SceneEvent& /*event*/) {
  buildChrome("A |2| P |2| P |2| R |2| O |2| V |2| A |2| L", 4, "agent_pending@2x");
  addHeaderMove("edit_up@2x", "edit_down@2x", "edit", "thankyou");
  addNote(kNote, app_.qx().ScreenBottom - kNoteAboveBottom);
}

}  // namespace screens

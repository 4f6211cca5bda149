#include "screens/guard/accepted.hpp"

namespace screens {

void Accepted::didShow() {
  // The overlay may still read "Accepting Job" from the jobs on offer.
  app_.qx().waitOff();
  afterEntering([this] {
    if (app_.session().refresheventdata) {
      fetchJobs("Loading Jobs");
    } else {
      fill_scroll();
    }
  });
}

}  // namespace screens

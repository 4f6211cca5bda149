#include "screens/guard/accepted.hpp"

#include "core/attendance.hpp"
#include "core/job_list.hpp"
#include "qxlibs/qx.hpp"

namespace screens {
namespace {

constexpr double kAttendanceRow = 18;  // the line under a card, before the next

}  // namespace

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

double Accepted::drawUnderCard(int index, double top) {
  const core::Record* job = core::jobAt(app_.session(), index);
  const std::string words = job != nullptr ? core::attendanceCardWords(*job) : std::string{};
  if (words.empty()) return 0;
  engine::TextStyle style;
  style.font = "Roboto-Thin";
  style.fontSize = 13;
  style.color = qx::kAccent;
  auto label = keep(app_.display().newText(words, style));
  list().insert(label);
  label->setAnchor(0.5, 0.5);
  // Just under the card's box (the cards' spacing leaves 6 units).
  label->setPosition(app_.qx().dCW / 2, top - (kCardSpacing - kCardHeight) + kAttendanceRow / 2);
  label->setId("attendanceLabel");
  return kAttendanceRow;
}

}  // namespace screens

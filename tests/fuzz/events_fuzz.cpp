// The Client's event list answer ("getEvents"), as any JSON: decoded into
// checked events, each one's remaining time, countdown and date line drawn
// as the cards do. An answer the decoder refuses leaves the list alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/event_dates.hpp"
#include "core/event_list.hpp"
#include "core/event_record.hpp"
#include "core/place_clock.hpp"
#include "core/record_fields.hpp"
#include "platform/calendar/zone_calendar.hpp"
#include "tests/fuzz/checked_answer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A device elsewhere than the events' place, as the cards draw them.
  static const zones::ZoneCalendar device("Asia/Tokyo");
  const nlohmann::json result = fuzz_checks::readInput(data, size);
  if (result.is_discarded()) return 0;
  core::Session s;
  s.myEventData = nlohmann::json::array({{{"servertime", 1}}});
  if (!core::storeEventList(s, {{"result", result}}, fuzz_checks::quietNote())) {
    if (s.myEventData.size() != 1) std::abort();
    return 0;
  }
  if (s.myEventData.empty() || s.myEventData.size() > core::kMostListEntries + 1) std::abort();
  for (std::size_t i = 0; i + 1 < s.myEventData.size(); ++i) {
    nlohmann::json event = s.myEventData[i];
    const std::int64_t diff = core::wholeOf(event, "diff");
    if (diff < core::kEarliestInstant - core::kLatestInstant || diff > core::kLatestInstant - core::kEarliestInstant) {
      std::abort();
    }
    const int hours = static_cast<int>(core::wholeOf(event, "eventLength"));
    (void)core::countdownStatus(diff, hours);
    (void)core::placeListDateLine(device, event);
    event.erase("diff");
    fuzz_checks::expectClean(event, core::eventRules());
  }
  return 0;
}

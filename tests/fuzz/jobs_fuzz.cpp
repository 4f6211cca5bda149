// A Guard's job list answer ("getJobs"), as any JSON: decoded into checked
// jobs, each one opened as the job details do and its pay and countdown
// written. An answer the decoder refuses leaves the list alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/event_dates.hpp"
#include "core/event_record.hpp"
#include "core/job_list.hpp"
#include "core/job_pay.hpp"
#include "core/record_fields.hpp"
#include "platform/calendar/zone_calendar.hpp"
#include "tests/fuzz/checked_answer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zones::ZoneCalendar calendar("America/Los_Angeles");
  const nlohmann::json answer = fuzz_checks::readInput(data, size);
  if (answer.is_discarded()) return 0;
  core::Session s;
  s.myEventData = nlohmann::json::array({"before"});
  if (!core::storeJobList(s, answer, calendar, fuzz_checks::quietNote())) {
    if (s.myEventData != nlohmann::json::array({"before"})) std::abort();
    return 0;
  }
  const int count = core::jobCount(s);
  if (count < 0 || static_cast<std::size_t>(count) > core::kMostListEntries) std::abort();
  for (int index = 1; index <= count; ++index) {
    nlohmann::json job = *core::jobAt(s, index);
    (void)core::countdownStatus(core::wholeOf(job, "diff"), static_cast<int>(core::wholeOf(job, "eventLength")));
    (void)core::acceptedJobOnSameDay(s, index);
    if (!core::openJob(s, index, calendar)) std::abort();
    const std::string pay = core::payText(s.setup_Event["cost"].get<double>(), s.setup_Event["numhours"].get<double>());
    if (pay.find("inf") != std::string::npos || pay.find('-') != std::string::npos) std::abort();
    for (const char* added : {"diff", "available", "checkdate"}) job.erase(added);
    fuzz_checks::expectClean(job, core::eventRules());
  }
  return 0;
}
